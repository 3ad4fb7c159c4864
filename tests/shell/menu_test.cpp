// The main window: the menu bar as start-up leaves it, its access keys, the
// windows its entries open, and the end of the program.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <functional>
#include <vector>

#include "register/bags/frmKantung.h"
#include "register/entry/frmData.h"
#include "reports/frmP4.h"
#include "reports/frmPp8.h"
#include "tests/shell/fixture.h"

namespace {

using shell_tests::openMenu;
using testing_support::altKey;
using testing_support::enter;
using testing_support::keys;
using testing_support::pump;

class MenuTest : public shell_tests::ShellTest {
protected:
    void unlock() {
        typeLogin(showLogin(), "kp", "pos");
        ASSERT_TRUE(unlocked());
        backToMain();  // the clerk goes back to the main window
    }
    void backToMain() {
        pump();  // the windows just opened have become active first
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main; }));
        pump();
    }
    // A letter pressed in the open menu; waits for the menu's animation.
    void choose(char letter) {
        ASSERT_NE(openMenu(), nullptr);
        QTest::keyClick(openMenu(), letter);
        pump(250);
    }
    void closeMenu() {
        while (QMenu* m = openMenu()) {
            m->close();
            pump();
        }
    }
};

TEST_F(MenuTest, MainWindowStandsMaximisedWithTheLogo) {
    EXPECT_EQ(main->windowTitle(), "Menu Utama");
    EXPECT_TRUE(main->isVisible());
    // Maximised; on an X display without window manager it fills the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return main->isMaximized() || main->frameGeometry() == main->screen()->availableGeometry();
    }));
    EXPECT_EQ(app->forms().mainWindow(), main);
    EXPECT_EQ(QApplication::activeWindow(), main);
    EXPECT_EQ(app->forms().Loaded<frmPass>(), nullptr);  // the login opens only from its menu

    // The logo's fixed rectangle, half an inch into the client area.
    QWidget* client = main->Image1->parentWidget();
    EXPECT_EQ(client->mapTo(main, QPoint(0, 0)).y(), main->menuBar->geometry().bottom() + 1);
    EXPECT_EQ(main->Image1->geometry(), QRect(48, 48, 893, 624));
    EXPECT_TRUE(main->Image1->hasScaledContents());
    EXPECT_EQ(main->Image1->pixmap().size(), QSize(547, 372));
    EXPECT_EQ(main->Image1->focusPolicy(), Qt::NoFocus);
}

TEST_F(MenuTest, MenuBarAsStartUpLeavesIt) {
    struct Entry {
        const char* caption;
        const char* name;  // "" for the separator's place
        bool separator;
    };
    struct Menu {
        QMenu* menu;
        const char* caption;
        const char* name;
        bool enabled;
        std::vector<Entry> entries;
    };
    const std::vector<Menu> menus = {
        {main->mnuLogin, "&Login", "mnuLogin", true,
         {{"&Password", "mnuPassword", false}, {"", "mnuGaris1", true}, {"&Keluar", "mnuKeluar", false}}},
        {main->mnuInputData, "&Input Data", "mnuInputData", false,
         {{"Data &Pengiriman", "mnuDataPengiriman", false}, {"No &Kantung", "mnuNoKantung", false}}},
        {main->mnuTampilan, "&Tampilan", "mnuTampilan", false,
         {{"Laporan P 4", "mnuP4", false}, {"&P P - 8", "mnuPp8", false}}},
    };
    const QList<QAction*> bar = main->menuBar->actions();
    ASSERT_EQ(bar.size(), 3);
    for (std::size_t i = 0; i < menus.size(); ++i) {
        const Menu& m = menus[i];
        SCOPED_TRACE(m.name);
        EXPECT_EQ(bar[int(i)], m.menu->menuAction());
        EXPECT_EQ(m.menu->title(), m.caption);
        EXPECT_EQ(m.menu->objectName(), m.name);
        EXPECT_EQ(m.menu->menuAction()->isEnabled(), m.enabled);
        const QList<QAction*> actions = m.menu->actions();
        ASSERT_EQ(actions.size(), int(m.entries.size()));
        for (std::size_t j = 0; j < m.entries.size(); ++j) {
            QAction* a = actions[int(j)];
            EXPECT_EQ(a->text(), m.entries[j].caption);
            EXPECT_EQ(a->objectName(), m.entries[j].name);
            EXPECT_EQ(a->isSeparator(), m.entries[j].separator);
            EXPECT_TRUE(a->isEnabled());  // the entries themselves stay enabled
            EXPECT_TRUE(a->isVisible());
            EXPECT_FALSE(a->isCheckable());
            EXPECT_TRUE(a->shortcut().isEmpty());
        }
    }
}

TEST_F(MenuTest, LockedMenusOpenNeitherByAltNorByMouse) {
    for (char letter : {'I', 'T'}) {
        altKey(main, letter);
        EXPECT_EQ(openMenu(), nullptr) << "Alt+" << letter;
        closeMenu();
    }
    for (QMenu* m : {main->mnuInputData, main->mnuTampilan}) {
        QTest::mouseClick(main->menuBar, Qt::LeftButton, {}, main->menuBar->actionGeometry(m->menuAction()).center());
        pump(100);
        EXPECT_EQ(openMenu(), nullptr) << m->objectName().toStdString();
        closeMenu();
    }

    altKey(main, 'L');
    ASSERT_EQ(openMenu(), main->mnuLogin);
    const QList<QAction*> shown = openMenu()->actions();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0]->text(), "&Password");
    EXPECT_TRUE(shown[1]->isSeparator());
    EXPECT_EQ(shown[2]->text(), "&Keluar");
}

// After the login every entry is reached by its access keys; "Laporan P 4"
// has none.
TEST_F(MenuTest, AccessKeysOpenTheirWindowsOnceUnlocked) {
    unlock();
    struct Case {
        char menu;
        char entry;
        std::function<QWidget*()> loaded;
    } cases[] = {
        {'I', 'P', [&] { return app->forms().Loaded<frmData>(); }},
        {'I', 'K', [&] { return app->forms().Loaded<frmKantung>(); }},
        {'T', 'P', [&] { return app->forms().Loaded<frmPp8>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Alt+") + c.menu + ", " + c.entry);
        altKey(main, c.menu);
        choose(c.entry);
        closeMenu();
        QWidget* w = c.loaded();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->parentWidget(), main);
        backToMain();
    }
    altKey(main, 'T');
    choose('L');
    EXPECT_EQ(app->forms().Loaded<frmP4>(), nullptr);
}

TEST_F(MenuTest, EachEntryShowsItsWindowOnceOwnedByTheMainWindow) {
    unlock();
    struct Case {
        QAction* entry;
        std::function<QWidget*()> loaded;
    } cases[] = {
        {main->mnuDataPengiriman, [&] { return app->forms().Loaded<frmData>(); }},
        {main->mnuNoKantung, [&] { return app->forms().Loaded<frmKantung>(); }},
        {main->mnuP4, [&] { return app->forms().Loaded<frmP4>(); }},
        {main->mnuPp8, [&] { return app->forms().Loaded<frmPp8>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry->objectName().toStdString());
        c.entry->trigger();
        pump();
        QPointer<QWidget> first = c.loaded();
        ASSERT_FALSE(first.isNull());
        EXPECT_TRUE(first->isVisible());
        EXPECT_TRUE(first->isWindow());
        EXPECT_EQ(first->parentWidget(), main);
        c.entry->trigger();  // chosen again: brought to the front, no second one
        pump();
        EXPECT_EQ(c.loaded(), first.data());
        EXPECT_TRUE(main->isVisible());
    }
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
}

// Opened by the entry window after a save, the bag window keeps that owner
// when "No &Kantung" is chosen; it only comes to the front.
TEST_F(MenuTest, BagWindowOpenedByTheEntryWindowIsOnlyBroughtToTheFront) {
    unlock();
    main->mnuDataPengiriman->trigger();
    pump();
    frmData* entry = app->forms().Loaded<frmData>();
    ASSERT_NE(entry, nullptr);
    frmKantung* bags = app->forms().Show<frmKantung>(entry);
    ASSERT_NE(bags, nullptr);
    bags->hide();
    main->mnuNoKantung->trigger();
    pump();
    EXPECT_EQ(app->forms().Loaded<frmKantung>(), bags);
    EXPECT_TRUE(bags->isVisible());
    EXPECT_EQ(bags->parentWidget(), entry);
}

TEST_F(MenuTest, PasswordShowsTheLoginWithoutOwner) {
    frmPass* dlg = showLogin();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->parentWidget(), nullptr);
    EXPECT_TRUE(dlg->isVisible());
    backToMain();
    EXPECT_EQ(showLogin(), dlg);  // open behind the main window: to the front
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(MenuTest, KeluarEndsTheProgramAtOnce) {
    unlock();  // the login dialog now lies hidden
    main->mnuDataPengiriman->trigger();
    pump();
    ASSERT_NE(app->forms().Loaded<frmData>(), nullptr);
    backToMain();
    altKey(main, 'L');
    choose('K');
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(MenuTest, CloseBoxEndsTheProgramAsKeluarDoes) {
    unlock();
    main->mnuDataPengiriman->trigger();
    pump();
    frmData* entry = app->forms().Loaded<frmData>();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(entry));
    // A new shipment half typed as a clerk types it: "Kilat" picked by the
    // arrow key, the number completed and Enter, the counter typed and
    // Enter, the destination begun.
    QTest::keyClick(entry->cboJenisPaket, Qt::Key_Down);
    pump();
    keys(entry->txtNoPengiriman, "123");
    enter(entry->txtNoPengiriman);
    ASSERT_EQ(boxes.last().prompt, "Data belum ada, silahkan kita lanjutkan ??") << "a new shipment";
    ASSERT_EQ(QApplication::focusWidget(), entry->txtNoLoket);
    keys(entry->txtNoLoket, "L7");
    enter(entry->txtNoLoket);
    ASSERT_EQ(QApplication::focusWidget(), entry->txtKantorTujuan);
    keys(entry->txtKantorTujuan, "Bandu");
    boxes.clear();
    const std::size_t shipments = db.count("data"), bagRows = db.count("pp8");

    main->close();
    pump();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();  // no question before the end
    EXPECT_EQ(db.count("data"), shipments);
    EXPECT_EQ(db.count("pp8"), bagRows);
    EXPECT_EQ(db.query("SELECT count(*) FROM data WHERE No_Pengiriman='1034123' OR No_Loket='L7'"),
              (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(app->forms().Loaded<frmPass>()->isVisible());

    // Nor does anything of it reach the file once the run is gone.
    shell_tests::destroyWindows();
    app.reset();
    main = nullptr;
    EXPECT_EQ(db.count("data"), shipments);
    EXPECT_EQ(db.count("pp8"), bagRows);
}

}  // namespace
