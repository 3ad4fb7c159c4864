/*
 * Tests the "Cetak P4" and "Laporan Pp-8" date dialogs: their look, tab order, typed dates, and
 * how "&Cetak" filters the recordset that the `reports::DeAntarPos` object holds for both reports.
 * The `Dialogs` fixture starts an application over a temporary database folder, or over a given
 * folder, and shows a main window that owns each dialog. `shared()` and `sharedNumbers()` read
 * that recordset after a print. `DialogsWithShipments` stores four shipments. `BothDialogs` runs
 * the shared checks on both dialog types, with `DialogFacts` and the `secondButton` overloads
 * supplying what differs. `DialogsWithoutFile` points the application at a folder with no database
 * file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "platform/locale/locale.h"
#include "register/store/store.h"
#include "reports/deAntarPos.h"
#include "reports/frmP4.h"
#include "reports/frmPp8.h"
#include "reports/layouts.h"
#include "tests/support/support.h"

using namespace testing_support;

namespace {

// The text the picker's line edit shows, which can differ from `Value()` while typing.
QString shownText(const forms::DatePicker* p) { return p->findChild<QLineEdit*>()->text(); }

// The windows that are on the screen, by title.
std::string visibleWindows() {
    // Titles are sorted and joined with ", ", so expected strings read alphabetically, e.g. "Cetak
    // P4, DataReport1, main window".
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out << w->windowTitle();
    out.sort();
    return out.join(", ").toStdString();
}

// A run of the application over a database folder, with its main window up.
class Dialogs : public ::testing::Test {
public:
    // An empty `folder` means the fixture's own database; `db` is declared before `app`, so its
    // folder exists by then.
    explicit Dialogs(QString folder = {}) : app(folder.isEmpty() ? db.folder() : folder) {
        reports::ProvideReports(app);
        msgs.attach(app);
        main.setWindowTitle("main window");
        app.forms().setMainWindow(&main);
        main.show();
        pump();
    }
    // Unloads every loaded form so the next test starts with none.
    ~Dialogs() override {
        for (forms::Form* f : app.forms().loaded()) f->Unload();
        pump();
    }

    template <class W>
    W* open() {
        // Waits until the dialog is active so that the keys sent afterwards reach it.
        W* w = app.forms().Show<W>(&main);
        EXPECT_TRUE(w && QTest::qWaitForWindowActive(w));
        pump();
        return w;
    }

    // The shared recordset, as the last "&Cetak" left it (nullptr before the
    // first, and while the file cannot be opened).
    const reports::ReportRecordset* shared() {
        // A null lookup means "&Cetak" was never pressed; only `rscmdData` is guarded, since it
        // throws when the file cannot be opened.
        auto* de = app.find<reports::DeAntarPos>();
        try {
            return de ? &de->rscmdData() : nullptr;
        } catch (const dataaccess::Error&) {
            return nullptr;
        }
    }
    // The shipment numbers of the parent rows in recordset order; empty when there is no
    // recordset.
    std::vector<std::string> sharedNumbers() {
        std::vector<std::string> out;
        if (const auto* rs = shared())
            for (std::size_t i = 0; i < rs->parentCount(); ++i)
                out.push_back(std::get<std::string>(rs->value(i, "No_Pengiriman")));
        return out;
    }

    TempDb db;
    MsgBoxRecorder msgs;
    forms::AppContext app;
    QWidget main;
};

// The two days are consecutive; shipments are stored on each.
const QDate kDay1(2026, 3, 4), kDay2(2026, 3, 5);

class DialogsWithShipments : public Dialogs {
protected:
    // Stores P000001 and P000003 on kDay1, P000002 on kDay2, and T000004 on today.
    DialogsWithShipments() {
        db.addShipment("P000001", kDay1.toString(Qt::ISODate).toStdString());
        db.addShipment("P000002", kDay2.toString(Qt::ISODate).toStdString());
        db.addShipment("P000003", kDay1.toString(Qt::ISODate).toStdString());
        db.addShipment("T000004", regional::today().toString(Qt::ISODate).toStdString());
    }
};

// What distinguishes the two dialogs, for the checks they share.
struct DialogFacts {
    const char* title;
    int width, height;  // client area, twips
    // Compared exactly with `pointSizeF()`.
    double labelPoints;
    bool labelBold;
    const char* second;  // the second button
    // Includes the "&" of the access key.
    const char* secondCaption;
};
// Only the two specialisations below are defined, so any other dialog type fails to link.
template <class W>
DialogFacts facts();
template <>
DialogFacts facts<frmP4>() {
    return {"Cetak P4", 4230, 1800, 9.75, false, "cmdBatal", "&Batal"};
}
template <>
DialogFacts facts<frmPp8>() {
    return {"Laporan Pp-8", 3810, 1275, 8.25, true, "cmdKeluar", "&Keluar"};
}
// These overloads let the typed tests reach each dialog's second button by the dialog's type.
QPushButton* secondButton(frmP4* w) { return w->cmdBatal; }
QPushButton* secondButton(frmPp8* w) { return w->cmdKeluar; }

template <class W>
class BothDialogs : public DialogsWithShipments {};
using DialogTypes = ::testing::Types<frmP4, frmPp8>;
// Every `TYPED_TEST` below runs once for frmP4 and once for frmPp8.
TYPED_TEST_SUITE(BothDialogs, DialogTypes);

}  // namespace

TYPED_TEST(BothDialogs, OpenWithTodayFocusOnCetakAndTabThroughTheButtonsAndPicker) {
    const DialogFacts f = facts<TypeParam>();
    // `this->template` is needed because `open` is a member template of a dependent base.
    TypeParam* w = this->template open<TypeParam>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), f.title);
    // Sizes are given in twips and converted with `forms::Px`.
    EXPECT_EQ(w->size(), QSize(forms::Px(f.width), forms::Px(f.height)));
    EXPECT_EQ(w->parentWidget(), &this->main) << "owned by the main window";
    EXPECT_EQ(w->Label1->text(), "Tanggal Pengirim");
    EXPECT_EQ(w->Label1->font().pointSizeF(), f.labelPoints);
    EXPECT_EQ(w->Label1->font().bold(), f.labelBold);
    EXPECT_EQ(w->cmdCetak->text(), "&Cetak");
    EXPECT_EQ(secondButton(w)->text(), f.secondCaption);
    EXPECT_EQ(w->dtTanggal->Value(), regional::today());

    // Top row: label, then picker to its right; bottom row: two buttons alike.
    EXPECT_LT(w->Label1->geometry().right(), w->dtTanggal->geometry().left());
    EXPECT_LT(w->dtTanggal->geometry().bottom(), w->cmdCetak->geometry().top());
    EXPECT_EQ(w->cmdCetak->size(), secondButton(w)->size());
    EXPECT_EQ(w->cmdCetak->y(), secondButton(w)->y());
    EXPECT_LT(w->cmdCetak->geometry().right(), secondButton(w)->geometry().left());
    for (QWidget* c : {static_cast<QWidget*>(w->Label1), static_cast<QWidget*>(w->dtTanggal),
                       static_cast<QWidget*>(w->cmdCetak), static_cast<QWidget*>(secondButton(w))})
        EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();

    EXPECT_EQ(focusName(), "cmdCetak");
    // Each Tab press is one stop: the picker is left at once, not walked
    // through day, month and year.
    QStringList walk;
    // Four Tab presses from "&Cetak" go to the second button, the picker, back to "&Cetak" and the
    // second button again, e.g. "cmdBatal, dtTanggal, cmdCetak, cmdBatal" for P4.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        pump();
        walk << focusName();
    }
    EXPECT_EQ(walk.join(", ").toStdString(),
              std::string(f.second) + ", dtTanggal, cmdCetak, " + std::string(f.second));
    EXPECT_EQ(this->msgs.count(), 0u) << this->msgs.prompts();
}

TYPED_TEST(BothDialogs, CetakNarrowsTheSharedRowsToThePickedDay) {
    TypeParam* w = this->template open<TypeParam>();
    ASSERT_TRUE(w);
    w->dtTanggal->setValue(kDay1);
    click(w->cmdCetak);
    EXPECT_EQ(this->msgs.count(), 0u) << this->msgs.prompts();
    ASSERT_TRUE(this->shared());
    EXPECT_EQ(this->sharedNumbers(), (std::vector<std::string>{"P000001", "P000003"}));

    // No shipments are stored on this day: the recordset exists but has no rows.
    w->dtTanggal->setValue(QDate(2026, 3, 6));
    click(w->cmdCetak);
    EXPECT_EQ(this->shared()->parentCount(), 0u) << "a day without shipments";
}

// The clerk tabs from "&Cetak" into the picker, types a whole date in the
// system's short-date form, tabs back to "&Cetak" and presses Enter: the list
// is that day's, and no slip of the typing gave another day.
TYPED_TEST(BothDialogs, DateTypedIntoThePickerPrintsThatDaysShipments) {
    const QDate feb3(2026, 2, 3);
    // Only F000001 and F000004 are on 3 February; the other two are on other days, so any other
    // date read from the typing would show them instead.
    this->db.addShipment("F000001", "2026-02-03");
    this->db.addShipment("D000002", "2026-12-03");
    this->db.addShipment("M000003", "2026-03-02");
    this->db.addShipment("F000004", "2026-02-03");
    // Runs once with the system short-date text and once with the form that `shortDateOneDigit`
    // gives.
    for (const QString& keys : {regional::shortDateText(feb3), shortDateOneDigit(feb3)}) {
        SCOPED_TRACE(keys.toStdString());
        TypeParam* w = this->template open<TypeParam>();
        ASSERT_TRUE(w);
        // Resets the picker so that each pass starts from today, not from the last date typed.
        w->dtTanggal->setToday();
        w->cmdCetak->setFocus();
        pump();
        // Two Tabs from "&Cetak" pass the second button and land in the picker, as the tab-walk
        // test shows.
        for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        pump();
        ASSERT_EQ(focusName().toStdString(), "dtTanggal");
        // Sends one character at a time and checks focus after each, so a separator must not move
        // focus out of the picker.
        for (QChar k : keys) {
            QTest::keyClicks(QApplication::focusWidget(), QString(k));
            pump();
            ASSERT_EQ(focusName().toStdString(), "dtTanggal") << "after '" << QString(k).toStdString() << "'";
        }
        EXPECT_EQ(w->dtTanggal->Value(), feb3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        pump();
        ASSERT_EQ(focusName().toStdString(), "cmdCetak");
        enter(QApplication::focusWidget());
        EXPECT_EQ(this->msgs.count(), 0u) << this->msgs.prompts();
        ASSERT_TRUE(this->shared());
        EXPECT_EQ(this->sharedNumbers(), (std::vector<std::string>{"F000001", "F000004"}));
    }
}

// Dates typed as the clerk types them, the typing ended by Tab and Enter on
// "&Cetak", or by Alt+C: a whole date prints that day's list; a text that
// is no date prints nothing, whatever ends it, and stays in the picker.
TYPED_TEST(BothDialogs, TypedDateIsTheDatePrinted) {
    this->db.addShipment("S000010", "2026-09-10");
    this->db.addShipment("D000003", "2026-12-03");
    this->db.addShipment("S000011", "2026-09-10");
    // Three endings: Tab to "&Cetak" and Enter, Alt+C, or Enter in the picker itself.
    const auto tabEnter = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        pump();
        enter(QApplication::focusWidget());
    };
    const auto altC = [] {
        QTest::keyClick(QApplication::focusWidget(), 'c', Qt::AltModifier);
        // Waits longer after Alt+C.
        pump(200);
    };
    const auto justEnter = [] { enter(QApplication::focusWidget()); };
    // Each case holds the keys typed, the ending's name, the ending, the expected date (nullopt
    // when the text is no date), and the numbers expected. "03/12" has no year, and "31/02/2026"
    // names no real day.
    const struct {
        const char* keys;
        const char* ending;
        std::function<void()> end;
        std::optional<QDate> date;
        std::vector<std::string> numbers;
    } cases[] = {
        {"10/09/26", "Tab, Enter", tabEnter, QDate(2026, 9, 10), {"S000010", "S000011"}},
        {"^1^0^/^0^9^/^2^6", "Tab, Enter", tabEnter, QDate(2026, 9, 10), {"S000010", "S000011"}},
        {"03/12/2026", "Alt+C", altC, QDate(2026, 12, 3), {"D000003"}},
        {"3.12.26", "Alt+C", altC, QDate(2026, 12, 3), {"D000003"}},
        {"03/12", "Enter", justEnter, std::nullopt, {}},
        {"03/12", "Tab, Enter", tabEnter, std::nullopt, {}},
        {"31/02/2026", "Alt+C", altC, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " then " + c.ending);
        // Unloads any open dialog of this type so each case types into a freshly opened picker.
        if (auto* open = this->app.forms().template Loaded<TypeParam>()) open->Unload();
        pump();
        TypeParam* w = this->template open<TypeParam>();
        ASSERT_TRUE(w);
        // Snapshot to compare against when nothing may print.
        const std::vector<std::string> before = this->sharedNumbers();
        w->dtTanggal->setFocus();
        pump();
        strokes(QString::fromLatin1(c.keys));
        // Captured before the ending, so the check that follows can show the text was left as
        // typed.
        const QString typed = shownText(w->dtTanggal);
        c.end();
        EXPECT_EQ(this->msgs.count(), 0u) << this->msgs.prompts();
        // A date that parses must print its list; the remaining checks apply only to text that is
        // no date.
        if (c.date) {
            ASSERT_TRUE(this->shared());
            EXPECT_EQ(this->sharedNumbers(), c.numbers);
            continue;
        }
        EXPECT_EQ(this->sharedNumbers(), before) << "nothing printed";
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(focusName().toStdString(), "dtTanggal");
        EXPECT_EQ(shownText(w->dtTanggal), typed) << "the text stays";
        // The step that prints asks the picker too.
        w->cmdCetak_Click();
        EXPECT_EQ(this->sharedNumbers(), before) << "nothing printed";
        EXPECT_EQ(focusName().toStdString(), "dtTanggal");
    }
}

TEST_F(DialogsWithShipments, P4StaysAsItWasAndEnterAtOnceGivesTodaysList) {
    frmP4* w = open<frmP4>();
    ASSERT_TRUE(w);
    // Enter straight away prints today's date, so only T000004 is listed.
    enter(w->cmdCetak);
    EXPECT_EQ(msgs.count(), 0u) << msgs.prompts();
    EXPECT_EQ(sharedNumbers(), std::vector<std::string>{"T000004"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(app.forms().Loaded<frmP4>(), w);
    EXPECT_EQ(w->dtTanggal->Value(), regional::today());
    EXPECT_EQ(visibleWindows(), "Cetak P4, DataReport1, main window") << "the delivery list's preview";

    // By its access key, for another day: the later filter replaces the first.
    w->dtTanggal->setValue(kDay2);
    // The clerk comes back from the preview to the dialog.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Sends Alt+C to the dialog.
    altKey(w, 'c');
    EXPECT_EQ(sharedNumbers(), std::vector<std::string>{"P000002"});
    EXPECT_TRUE(w->isVisible());
}

TEST_F(DialogsWithShipments, TheTwoDialogsShareOneFilterAndTheLaterCetakHoldsIt) {
    frmP4* p4 = open<frmP4>();
    p4->dtTanggal->setValue(kDay1);
    click(p4->cmdCetak);
    const auto* rs = shared();
    ASSERT_TRUE(rs);
    EXPECT_EQ(sharedNumbers(), (std::vector<std::string>{"P000001", "P000003"}));

    frmPp8* pp8 = open<frmPp8>();
    pp8->dtTanggal->setValue(kDay2);
    click(pp8->cmdCetak);
    // The same pointer after the PP-8 print: the second filter replaced the first on one
    // recordset.
    EXPECT_EQ(shared(), rs) << "one recordset for both reports";
    EXPECT_EQ(sharedNumbers(), std::vector<std::string>{"P000002"});
    EXPECT_TRUE(p4->isVisible()) << "nothing else touches the P4 dialog";
    EXPECT_EQ(p4->dtTanggal->Value(), kDay1);
}

// Each "&Cetak" reads the database again, so a shipment saved between two prints is in the second
// one.
TEST_F(DialogsWithShipments, ShipmentSavedAfterTheFirstReportIsInTheNext) {
    frmP4* w = open<frmP4>();
    w->dtTanggal->setValue(kDay1);
    click(w->cmdCetak);
    EXPECT_EQ(sharedNumbers(), (std::vector<std::string>{"P000001", "P000003"}));
    db.addShipment("P000005", kDay1.toString(Qt::ISODate).toStdString());
    db.addBag("P000005", "K5");
    click(w->cmdCetak);
    EXPECT_EQ(sharedNumbers(), (std::vector<std::string>{"P000001", "P000003", "P000005"}));
    // The third row is P000005, and its bag row gives "K5".
    EXPECT_EQ(shared()->value(2, "kantung"), dataaccess::Value(std::string("K5")));
}

TEST_F(DialogsWithShipments, Pp8HidesAfterCetakAndComesBackWithItsDate) {
    frmPp8* w = open<frmPp8>();
    w->dtTanggal->setValue(kDay2);
    click(w->cmdCetak);
    EXPECT_EQ(msgs.count(), 0u) << msgs.prompts();
    EXPECT_EQ(sharedNumbers(), std::vector<std::string>{"P000002"});
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(app.forms().Loaded<frmPp8>(), w) << "hidden, not unloaded";
    EXPECT_EQ(visibleWindows(), "DataReport1, main window") << "the report's preview";

    // Opening again shows the hidden instance and does not build a new one.
    EXPECT_EQ(open<frmPp8>(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->dtTanggal->Value(), kDay2) << "the date of its last report, not today";
}

TEST_F(DialogsWithShipments, UnloadedDialogsComeBackWithToday) {
    struct Case {
        const char* name;
        // Takes `Dialogs&` so that the lambdas can reach `app` and `main`.
        std::function<void(Dialogs&)> openAndLeave;
    };
    const std::vector<Case> cases{
        {"P4 close box",
         [](Dialogs& t) {
             auto* w = t.app.forms().Show<frmP4>(&t.main);
             w->dtTanggal->setValue(kDay1);
             w->close();
         }},
        {"PP-8 Keluar",
         [](Dialogs& t) {
             auto* w = t.app.forms().Show<frmPp8>(&t.main);
             w->dtTanggal->setValue(kDay1);
             click(w->cmdKeluar);
         }},
        {"PP-8 close box",
         [](Dialogs& t) {
             auto* w = t.app.forms().Show<frmPp8>(&t.main);
             w->dtTanggal->setValue(kDay1);
             w->close();
         }},
    };
    // After each way of leaving, neither dialog is loaded and only the main window is on screen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.openAndLeave(*this);
        pump();
        EXPECT_EQ(app.forms().Loaded<frmP4>(), nullptr);
        EXPECT_EQ(app.forms().Loaded<frmPp8>(), nullptr);
        EXPECT_EQ(visibleWindows(), "main window");
    }
    // Dialogs that were unloaded come back with today's date, not kDay1.
    EXPECT_EQ(open<frmP4>()->dtTanggal->Value(), regional::today());
    EXPECT_EQ(open<frmPp8>()->dtTanggal->Value(), regional::today());
    EXPECT_EQ(msgs.count(), 0u) << msgs.prompts();
}

TEST_F(DialogsWithShipments, BatalUnloadsP4AndBringsTheMainWindowToTheFront) {
    frmP4* w = open<frmP4>();
    ASSERT_EQ(QApplication::activeWindow(), w);
    click(w->cmdBatal);
    pump();
    EXPECT_EQ(app.forms().Loaded<frmP4>(), nullptr);
    EXPECT_EQ(visibleWindows(), "main window");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(QApplication::activeWindow(), &main);
    // Cancelling asks for no report, so no shared recordset exists.
    EXPECT_EQ(shared(), nullptr) << "no report asked for";
}

namespace {
// Listed as the first base so that `empty` is built before `Dialogs` uses its path.
struct EmptyFolder {
    QTemporaryDir empty;
};
// A database location without master.mdb.
class DialogsWithoutFile : protected EmptyFolder, public Dialogs {
protected:
    DialogsWithoutFile() : Dialogs(empty.path()) {}
};
}  // namespace

TEST_F(DialogsWithoutFile, MissingFileGivesTheMessageAndNoReport) {
    // The message must name this full path.
    const std::string path = (empty.path() + "/master.mdb").toStdString();
    struct Case {
        const char* name;
        // Returns the dialog and its "&Cetak" button, so one loop covers both dialog types.
        std::function<std::pair<forms::Form*, QPushButton*>(Dialogs&)> open;  // dialog and "&Cetak"
    };
    const std::vector<Case> cases{
        {"P4",
         [](Dialogs& t) -> std::pair<forms::Form*, QPushButton*> {
             auto* w = t.open<frmP4>();
             return {w, w->cmdCetak};
         }},
        {"PP-8",
         [](Dialogs& t) -> std::pair<forms::Form*, QPushButton*> {
             auto* w = t.open<frmPp8>();
             return {w, w->cmdCetak};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded messages so that each case counts only its own box.
        msgs.clear();
        const auto [w, cetak] = c.open(*this);
        // Windows before the click, to show that no preview appeared.
        const std::string before = visibleWindows();
        click(cetak);
        ASSERT_EQ(msgs.count(), 1u) << msgs.prompts();
        EXPECT_NE(msgs.last().prompt.toStdString().find(path), std::string::npos) << msgs.prompts();
        EXPECT_EQ(msgs.last().icon(), forms::vbCritical);
        EXPECT_EQ(msgs.last().title, forms::kAppTitle);
        EXPECT_EQ(shared(), nullptr);
        EXPECT_TRUE(w->isVisible()) << "the dialog stays on the screen";
        EXPECT_EQ(visibleWindows(), before) << "no report window";
    }

    // Once the file is there, the next "&Cetak" opens it.
    store::createDatabase(path);
    msgs.clear();
    // Still loaded, because the failed "&Cetak" left the dialog on screen.
    auto* w = app.forms().Loaded<frmPp8>();
    ASSERT_TRUE(w);
    click(w->cmdCetak);
    EXPECT_EQ(msgs.count(), 0u) << msgs.prompts();
    EXPECT_NE(shared(), nullptr);
    // Hidden after a successful print, as the PP-8 dialog always is.
    EXPECT_FALSE(w->isVisible());
}
