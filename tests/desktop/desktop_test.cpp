// The counter's windows on a real desktop: an X server with a window manager
// (openbox), looked at through the X server as the clerk sees them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <vector>

#include "platform/report/preview.h"
#include "register/bags/frmKantung.h"
#include "register/entry/frmData.h"
#include "reports/frmP4.h"
#include "reports/frmPp8.h"
#include "tests/desktop/xserver.h"
#include "tests/shell/fixture.h"

namespace {

using testing_support::click;
using testing_support::enter;
using testing_support::keys;
using testing_support::pump;
using xserver::Window;

// SetUp needs the xcb platform and waits until the main window is viewable and framed, so every
// test starts with the main window under the window manager.
class Desktop : public shell_tests::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "the desktop tests need an X server";
        ASSERT_TRUE(xserver::waitFor([&] { return shown(main); }));
    }

    // Viewable and framed by the window manager.
    static bool shown(const QWidget* w) {
        // A widget with no X window yields a false x, so the two queries are skipped and shown
        // returns false.
        const Window x = xserver::of(w);
        return x && xserver::viewable(x) && xserver::framed(x);
    }

    void logIn() {
        typeLogin(showLogin(), "kp", "pos");
        ASSERT_TRUE(unlocked());
    }

    // The menu action is triggered and the form looked up among the loaded ones; when none is
    // loaded the failure names the entry's text and null comes back, so callers check the result.
    template <class W>
    W* choose(QAction* entry) {
        entry->trigger();
        pump();
        W* w = app->forms().Loaded<W>();
        EXPECT_TRUE(w) << entry->text().toStdString();
        if (w) {
            EXPECT_TRUE(xserver::waitFor([w] { return shown(w); })) << w->windowTitle().toStdString();
        }
        return w;
    }

    // The four windows of the data and report menus, in this order.
    std::vector<QWidget*> openAll() {
        // The braced list opens the windows left to right, so the frmPp8 window, opened last, is
        // the one later expected in front.
        return {choose<frmData>(main->mnuDataPengiriman), choose<frmKantung>(main->mnuNoKantung),
                choose<frmP4>(main->mnuP4), choose<frmPp8>(main->mnuPp8)};
    }

    // A real click that the window manager sees, and the window it activates.
    static void clickOn(QPoint p, const QWidget* expectedActive) {
        // The click goes through the X server, so the window manager decides which window becomes
        // active; the 50 ms pump lets Qt take in the focus change that follows.
        xserver::clickAt(p);
        EXPECT_TRUE(xserver::waitFor([&] { return xserver::active() == xserver::of(expectedActive); }))
            << "click at " << p.x() << "," << p.y();
        pump(50);
    }

    // A point of w's frame that none of the others covers.
    static QPoint uncovered(const QWidget* w, const std::vector<QWidget*>& others) {
        // The frame is scanned on a 10-pixel grid from 5 px inside the left edge and 30 px below
        // the top; a frame at 100,100 is first tried at 105,130. When every point is covered the
        // test fails but still gets the centre to click.
        const QRect f = xserver::frame(xserver::of(w));
        std::vector<QRect> covers;
        for (const QWidget* o : others) covers.push_back(xserver::frame(xserver::of(o)));
        for (int y = f.top() + 30; y < f.bottom(); y += 10)
            for (int x = f.left() + 5; x < f.right(); x += 10) {
                bool free = true;
                for (const QRect& c : covers) free = free && !c.contains(x, y);
                if (free) return {x, y};
            }
        ADD_FAILURE() << w->windowTitle().toStdString() << " is covered whole";
        return f.center();
    }

    // A new shipment walked from the service type to "&Simpan".
    static void saveShipment(frmData* entry, const QString& number) {
        // The service type is chosen by index and its click handler is then called by hand.
        entry->cboJenisPaket->setCurrentIndex(entry->cboJenisPaket->findText("Biasa"));
        entry->cboJenisPaket_Click();
        entry->txtNoPengiriman->setText(number);
        enter(entry->txtNoPengiriman);
        // The Enter chain moves focus field by field; each field met before txtBerat gets "x" and
        // Enter. Focus leaving the entry window ends saveShipment with a failure instead of
        // looping on.
        while (QApplication::focusWidget() != entry->txtBerat) {
            QWidget* box = QApplication::focusWidget();
            ASSERT_TRUE(box && box->window() == entry) << "the Enter chain left the entry window";
            keys(box, "x");
            enter(box);
        }
        keys(entry->txtBerat, "40");
        enter(entry->txtBerat);
        // After the weight and Enter, focus must rest on cmdSimpan, whose click saves the
        // shipment.
        ASSERT_EQ(QApplication::focusWidget(), entry->cmdSimpan);
        click(entry->cmdSimpan);
    }
};

TEST_F(Desktop, OwnedWindowsAreTransientForTheMainWindowTheOthersStandAlone) {
    frmPass* login = showLogin();
    ASSERT_TRUE(login && xserver::waitFor([&] { return shown(login); }));
    // A transientFor of 0 is taken as no owner window, as the message says.
    EXPECT_EQ(xserver::transientFor(xserver::of(login)), 0u) << "the login dialog has no owner";
    EXPECT_EQ(xserver::transientFor(xserver::of(main)), 0u);
    typeLogin(login, "kp", "pos");
    ASSERT_TRUE(unlocked());

    for (QWidget* w : openAll()) {
        ASSERT_TRUE(w);
        const Window x = xserver::of(w);
        const std::string name = w->windowTitle().toStdString();
        EXPECT_EQ(xserver::transientFor(x), xserver::of(main)) << name;
        // An ordinary sizable window with its title-bar buttons.
        const QStringList actions = xserver::atoms(x, "_NET_WM_ALLOWED_ACTIONS");
        for (const char* a : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                              "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_CLOSE"})
            EXPECT_TRUE(actions.contains(a)) << name << " lacks " << a;
        EXPECT_TRUE(xserver::hasIcon(x)) << name;
    }
    EXPECT_TRUE(xserver::hasIcon(xserver::of(main)));
    EXPECT_TRUE(xserver::hasIcon(xserver::of(login)));

    // A report preview stands on its own.
    click(app->forms().Loaded<frmP4>()->cmdCetak);
    banded::PreviewWindow* preview = nullptr;
    // The last visible preview among the top-level widgets is the one checked.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<banded::PreviewWindow*>(w); p && p->isVisible()) preview = p;
    ASSERT_TRUE(preview);
    ASSERT_TRUE(xserver::waitFor([&] { return shown(preview); }));
    EXPECT_EQ(xserver::transientFor(xserver::of(preview)), 0u);
    EXPECT_TRUE(xserver::hasIcon(xserver::of(preview)));
    preview->close();
}

TEST_F(Desktop, OwnedWindowsStayInFrontWhenTheMainWindowIsClicked) {
    logIn();
    const std::vector<QWidget*> owned = openAll();
    ASSERT_EQ(owned.size(), 4u);
    const QRect screen = xserver::screen();
    // One click lands 20 px left of the menu bar's right end at half its height, the other 10 px
    // inside the screen's lower-right corner; each must activate the main window yet leave every
    // owned window above it.
    const QPoint menuBar = main->menuBar->mapToGlobal(QPoint(main->menuBar->width() - 20, main->menuBar->height() / 2));
    const QPoint clientArea(screen.right() - 10, screen.bottom() - 10);
    for (const QPoint p : {menuBar, clientArea}) {
        clickOn(p, main);
        for (QWidget* w : owned) {
            EXPECT_TRUE(xserver::viewable(xserver::of(w))) << w->windowTitle().toStdString();
            EXPECT_TRUE(xserver::above(xserver::of(w), xserver::of(main)))
                << w->windowTitle().toStdString() << " went behind the main window";
        }
        // stacking() is read with its last entry as the front window.
        EXPECT_EQ(xserver::stacking().back(), xserver::of(owned.back())) << "the last opened window is in front";
    }
}

TEST_F(Desktop, OwnedWindowsAreMinimisedAndRestoredWithTheMainWindow) {
    logIn();
    const std::vector<QWidget*> owned = openAll();
    frmPass* login = showLogin();  // open again, owned by no one
    ASSERT_TRUE(login && xserver::waitFor([&] { return shown(login); }));

    // The main window is minimised through the X server, so the window manager has to take its
    // owned windows along while the ownerless login dialog stays up.
    xserver::minimise(xserver::of(main));
    ASSERT_TRUE(xserver::waitFor([&] { return xserver::iconic(xserver::of(main)); }));
    for (QWidget* w : owned)
        EXPECT_TRUE(xserver::waitFor([w] { return xserver::iconic(xserver::of(w)) && !xserver::viewable(xserver::of(w)); }))
            << w->windowTitle().toStdString() << " stayed on the screen";
    EXPECT_TRUE(xserver::viewable(xserver::of(login)));
    EXPECT_FALSE(xserver::iconic(xserver::of(login)));

    // Restoring must bring each owned window back viewable, not iconic, and above the main window.
    xserver::restore(xserver::of(main));
    ASSERT_TRUE(xserver::waitFor([&] { return xserver::viewable(xserver::of(main)); }));
    for (QWidget* w : owned) {
        EXPECT_TRUE(xserver::waitFor([w] { return xserver::viewable(xserver::of(w)); }))
            << w->windowTitle().toStdString() << " did not come back";
        EXPECT_FALSE(xserver::iconic(xserver::of(w)));
        EXPECT_TRUE(xserver::above(xserver::of(w), xserver::of(main)));
    }
}

// Opened from the menu, the bag window is the main window's; the save makes
// it the entry window's, which takes it along when it goes.
TEST_F(Desktop, AfterASaveTheBagWindowIsTheEntryWindowsAndGoesWithIt) {
    logIn();
    QPointer<frmKantung> bags = choose<frmKantung>(main->mnuNoKantung);
    QPointer<frmData> entry = choose<frmData>(main->mnuDataPengiriman);
    ASSERT_TRUE(bags && entry);
    ASSERT_EQ(xserver::transientFor(xserver::of(bags)), xserver::of(main));

    saveShipment(entry, "2350123");
    ASSERT_EQ(db.count("data"), 1u) << boxes.prompts();
    // The save must reuse the bag window already open, so the QPointer still points at it.
    ASSERT_EQ(app->forms().Loaded<frmKantung>(), bags.data()) << "the open bag window is used, not a new one";
    ASSERT_TRUE(xserver::waitFor([&] { return shown(bags); }));
    EXPECT_EQ(xserver::transientFor(xserver::of(bags)), xserver::of(entry));
    EXPECT_EQ(bags->txtNo_Pengiriman->text(), "2350123");

    // The click falls on a part of the entry window the bag window leaves free; the entry window
    // becomes active, yet the bag window, now its own, must stay above it.
    clickOn(uncovered(entry, {bags}), entry);
    EXPECT_TRUE(xserver::above(xserver::of(bags), xserver::of(entry))) << "the bag window went behind";

    // The X windows are read before Keluar, since once the widgets are deleted the QPointers go
    // null and could no longer be asked for them.
    const Window bagWindow = xserver::of(bags), entryWindow = xserver::of(entry);
    click(entry->cmdKeluar);
    EXPECT_TRUE(xserver::waitFor([&] { return !xserver::viewable(bagWindow) && !xserver::viewable(entryWindow); }));
    // The pump lets deferred deletions run, after which both QPointers must be null.
    pump();
    EXPECT_TRUE(bags.isNull());
    EXPECT_TRUE(entry.isNull());
    EXPECT_TRUE(xserver::waitFor([&] { return xserver::active() == xserver::of(main); }))
        << "the main window is not the active one";

    // The keyboard is the main window's.
    xserver::key("alt+l");
    EXPECT_TRUE(xserver::waitFor([&] { return QApplication::activePopupWidget() == main->mnuLogin; }))
        << "Alt+L opened no Login menu";
}

TEST_F(Desktop, WindowsAreCentredWithTheirFrame) {
    const QPoint centre = xserver::screen().center();
    auto expectCentred = [&](QWidget* w) {
        ASSERT_TRUE(w && xserver::waitFor([w] { return shown(w); }));
        QRect f;
        // A 2 px margin is allowed: on a 1024 × 768 screen QRect::center gives 511,383, so a frame
        // centred at 513,383 passes and one at 514,383 fails.
        const bool centred = xserver::waitFor([&] {
            f = xserver::frame(xserver::of(w));
            return std::abs(f.center().x() - centre.x()) <= 2 && std::abs(f.center().y() - centre.y()) <= 2;
        });
        EXPECT_TRUE(centred) << w->windowTitle().toStdString() << " frame centre " << f.center().x() << ","
                             << f.center().y() << ", screen centre " << centre.x() << "," << centre.y();
    };
    frmPass* login = showLogin();
    expectCentred(login);
    typeLogin(login, "kp", "pos");
    for (QWidget* w : openAll()) expectCentred(w);
}

// The "salah" box of the login dialog shows its whole title in the window
// manager's title bar.
TEST_F(Desktop, SalahBoxShowsItsWholeTitle) {
    frmPass* login = showLogin();
    // RealBoxes lets a real message box come up and hands it to look, which checks it while it
    // stands on the screen.
    testing_support::RealBoxes real;
    real.look = [](QMessageBox* box) {
        ASSERT_TRUE(xserver::waitFor([box] { return shown(box); }));
        const Window x = xserver::of(box);
        // Openbox's title font as delivered: sans, 8 points (at 96 dpi), bold.
        QFont font(QStringLiteral("sans"));
        // 8 points at 96 dpi is 8 × 96 / 72 ≈ 10.7, rounded to 11 pixels; a pixel size keeps the
        // measure free of the test display's dpi.
        font.setPixelSize(11);
        font.setBold(true);
        const int title = QFontMetrics(font).horizontalAdvance(box->windowTitle());
        EXPECT_EQ(box->windowTitle(), "prjTarvo");
        // The window manager's title label must be at least as wide as the title measured in that
        // font, or part of it is cut off.
        EXPECT_GE(xserver::titleLabelWidth(x), title) << "box " << xserver::frame(x).width() << " px wide";
        EXPECT_TRUE(xserver::hasIcon(x));
    };
    // The trailing space in "kp " makes the login fail, which brings up the salah box; seen must
    // then be exactly 1.
    typeLogin(login, "kp ", "pos");
    EXPECT_EQ(real.seen, 1);
}

}  // namespace
