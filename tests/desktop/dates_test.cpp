// Dates typed with real keys into the report dialogs on a desktop: the
// list printed is that of the day typed, or none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <optional>

#include "platform/locale/locale.h"
#include "reports/deAntarPos.h"
#include "reports/frmP4.h"
#include "reports/frmPp8.h"
#include "tests/desktop/xserver.h"
#include "tests/shell/fixture.h"

namespace {

using testing_support::pump;

// Each test starts logged in as "kp", with three shipments on two days, so both report dialogs
// have rows to list and a date with two rows shows whether the whole day is picked.
class DesktopDates : public shell_tests::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "the desktop tests need an X server";
        // Two shipments share 10 September 2026, so the first case must list both numbers, not
        // just the first row found.
        db.addShipment("S000010", "2026-09-10");
        db.addShipment("D000003", "2026-12-03");
        db.addShipment("S000011", "2026-09-10");
        typeLogin(showLogin(), "kp", "pos");
        ASSERT_TRUE(unlocked());
    }

    // The shipments the last "&Cetak" listed, "" before the first.
    std::string printed() {
        auto* de = app->find<reports::DeAntarPos>();
        if (!de) return "";
        std::string out;
        const reports::ReportRecordset& rs = de->rscmdData();
        // Rows are joined in recordset order with single spaces, so the expected strings in the
        // cases must follow that order, as "S000010 S000011" does.
        for (std::size_t i = 0; i < rs.parentCount(); ++i)
            out += (out.empty() ? "" : " ") + std::get<std::string>(rs.value(i, "No_Pengiriman"));
        return out;
    }

    // The dialog opened from its menu entry, the picker reached by Tab.
    template <class W>
    W* openAndTabToThePicker(QAction* entry) {
        // A copy of W still loaded is unloaded first, so each case starts from a freshly opened
        // dialog with its first focus order; the pump lets the unload settle before the menu entry
        // fires.
        if (auto* open = app->forms().Loaded<W>()) open->Unload();
        pump();
        entry->trigger();
        W* w = app->forms().Loaded<W>();
        // Keys go to whichever X window is active, so typing waits until the window manager has
        // activated the dialog; the 100 ms pump lets pending events land before the two Tabs,
        // which must bring focus to dtTanggal.
        EXPECT_TRUE(w && xserver::waitFor([w] { return xserver::active() == xserver::of(w); }));
        pump(100);
        xserver::key("Tab");
        xserver::key("Tab");
        EXPECT_TRUE(xserver::waitFor([w] { return QApplication::focusWidget() == w->dtTanggal; }));
        return w;
    }
};

}  // namespace

// Every case runs in every dialog, 2 × 3 = 6 runs, each one on a dialog opened afresh.
TEST_F(DesktopDates, TypedDatePrintsThatDaysListInBothDialogs) {
    const struct {
        const char* keys;
        const char* ending;
        std::optional<QDate> date;
        const char* shown;  // the shipments of that date
    } cases[] = {
        {"10/09/26", "Tab Return", QDate(2026, 9, 10), "S000010 S000011"},
        {"03/12/2026", "alt+c", QDate(2026, 12, 3), "D000003"},
        {"03/12", "Return", std::nullopt, ""},
    };
    const struct {
        const char* name;
        std::function<forms::DatePicker*()> open;
    } dialogs[] = {
        {"Cetak P4", [&] { return openAndTabToThePicker<frmP4>(main->mnuP4)->dtTanggal; }},
        {"Laporan Pp-8", [&] { return openAndTabToThePicker<frmPp8>(main->mnuPp8)->dtTanggal; }},
    };
    for (const auto& d : dialogs) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(d.name) + ": " + c.keys + " then " + c.ending);
            forms::DatePicker* picker = d.open();
            ASSERT_TRUE(picker);
            // Taken before typing, so a case with no date can show that nothing new was listed.
            const std::string before = printed();
            xserver::type(QString::fromLatin1(c.keys));
            pump(100);
            // Read after typing but before the ending keys, so the last case can check that those
            // keys leave the text as typed.
            const QString typed = picker->findChild<QLineEdit*>()->text();
            // The ending is split on spaces into separate key presses: "Tab Return" sends Tab,
            // then Return.
            for (const QString& k : QString::fromLatin1(c.ending).split(' ')) xserver::key(k.toLatin1().constData());
            pump(400);
            // No message box may come up in any case, the incomplete "03/12" included.
            EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
            if (c.date) {
                EXPECT_EQ(printed(), c.shown) << regional::shortDateText(*c.date).toStdString();
                continue;
            }
            EXPECT_EQ(printed(), before) << "nothing printed";
            EXPECT_EQ(QApplication::focusWidget(), picker);
            EXPECT_EQ(picker->findChild<QLineEdit*>()->text(), typed) << "the text stays";
        }
    }
}
