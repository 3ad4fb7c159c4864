// A new shipment given up before its save, however the entry ends: the bag
// row begun for it and a bag number typed but not stored in the bag window
// leave no trace in the file.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTableView>
#include <QTest>
#include <string>

#include "register/bags/frmKantung.h"
#include "register/entry/frmData.h"
#include "register/store/store.h"
#include "tests/shell/fixture.h"

namespace {

using testing_support::click;
using testing_support::enter;
using testing_support::keys;
using testing_support::pump;
using Rows = std::vector<std::vector<std::string>>;

enum class End { Lookup, Keluar, CloseBox, MenuKeluar, MainCloseBox };
enum class OpenedBy { Menu, Save };
// Where the bag window's cursor stands when "Edit" is pressed: still on the
// begun row (pending), or on another line, which wrote the begun row.
enum class EditOn { BegunRow, MiddleLine };

struct Case {
    End end;
    OpenedBy by;
    EditOn on;
};

std::string nameOf(const Case& c) {
    const char* ends[] = {"Lookup", "Keluar", "CloseBox", "MenuKeluar", "MainCloseBox"};
    return std::string(ends[static_cast<int>(c.end)]) + (c.by == OpenedBy::Menu ? "_BagWindowFromMenu" : "_BagWindowBySave") +
           (c.on == EditOn::BegunRow ? "_EditOnBegunRow" : "_EditOnMiddleLine");
}

class AbandonedEntry : public shell_tests::ShellTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* n : {"2350001", "2350002", "2350003"}) db.addShipment(n);
        db.addBag("2350001", "5");
        db.addBag("2350002", "6");
        db.addBag("2350003", "7");
        typeLogin(showLogin(), "kp", "pos");
        ASSERT_TRUE(unlocked());
        main->mnuDataPengiriman->trigger();
        pump();
        entry = app->forms().Loaded<frmData>();
        ASSERT_NE(entry, nullptr);
    }

    void toFront(QWidget* w) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        pump();
    }

    // A service type picked by the arrow key, the whole number typed, Enter.
    void lookUp(const QString& number) {
        toFront(entry);
        if (entry->cboJenisPaket->isEnabled()) {
            QTest::keyClick(entry->cboJenisPaket, Qt::Key_Down);
            pump();
        }
        QLineEdit* box = entry->txtNoPengiriman;
        ASSERT_TRUE(box->isEnabled());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        keys(box, number);
        enter(box);
    }

    // Every row of a table with the types and bytes the file holds.
    Rows dump(const std::string& table) const {
        const auto& fields = table == "pp8" ? store::pp8Fields() : store::dataFields();
        std::string cols = "rowid";
        for (const std::string& f : fields) cols += ", quote(" + f + ")";
        return db.query("SELECT " + cols + " FROM " + table + " ORDER BY rowid");
    }

    frmKantung* bagWindow() const { return app->forms().Loaded<frmKantung>(); }

    frmData* entry = nullptr;
};

TEST_P(AbandonedEntry, LeavesTheBagRowsAsTheyWere) {
    const Case c = GetParam();
    if (c.by == OpenedBy::Menu) {
        main->mnuNoKantung->trigger();
        pump();
    } else {
        // A shipment stored before, whose bag row the window shows.
        lookUp("1034001");
        ASSERT_EQ(boxes.last().prompt, "Data belum ada, silahkan kita lanjutkan ??") << "a new shipment";
        click(entry->cmdSimpan);
    }
    frmKantung* bag = bagWindow();
    ASSERT_NE(bag, nullptr);
    const Rows bagsBefore = dump("pp8"), shipmentsBefore = dump("data");

    lookUp("1034002");
    ASSERT_EQ(boxes.last().prompt, "Data belum ada, silahkan kita lanjutkan ??") << "a new shipment";
    ASSERT_EQ(QApplication::focusWidget(), entry->txtNoLoket);
    enter(entry->txtNoLoket);
    ASSERT_EQ(app->get<store::Connections>().dePp8.rscmdPp8().pending(), dataaccess::Recordset::Pending::NewRow)
        << "the bag row is begun";

    toFront(bag);
    if (c.on == EditOn::MiddleLine) {
        QTableView* v = bag->DataGrid1->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
        pump();
        ASSERT_EQ(bag->txtNo_Kantung->text(), QStringLiteral("6"));
        ASSERT_EQ(db.count("pp8"), bagsBefore.size() + 1) << "the click wrote the begun row";
    }
    click(bag->Command3);
    keys(bag->txtNo_Kantung, QStringLiteral("99"));
    boxes.clear();

    QPointer<frmKantung> bagLeft = bag;
    switch (c.end) {
        case End::Lookup: lookUp("2350003"); break;
        case End::Keluar: click(entry->cmdKeluar); break;
        case End::CloseBox: entry->close(); break;
        case End::MenuKeluar: main->mnuKeluar->trigger(); break;
        case End::MainCloseBox: main->close(); break;
    }
    pump();

    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_EQ(dump("pp8"), bagsBefore);
    EXPECT_EQ(dump("data"), shipmentsBefore);
    const bool programEnded = c.end == End::MenuKeluar || c.end == End::MainCloseBox;
    EXPECT_EQ(ends, programEnded ? 1 : 0);
    if (!programEnded) {
        // The bag cursor is back on the line the clerk chose, showing what is
        // stored there; a begun row that was current gives way to the first.
        dataaccess::Recordset& bags = app->get<store::Connections>().dePp8.rscmdPp8();
        EXPECT_EQ(bags.pending(), dataaccess::Recordset::Pending::None);
        const bool middle = c.on == EditOn::MiddleLine;
        EXPECT_EQ(bags.position(), std::optional<std::size_t>(middle ? 1 : 0));
        if (bagLeft) {
            EXPECT_EQ(bagLeft->txtNo_Kantung->text(), middle ? QStringLiteral("6") : QStringLiteral("5"));
        }
        // A later move of the bag cursor writes nothing of the entry either.
        bags.MoveLast();
        EXPECT_EQ(dump("pp8"), bagsBefore);
    }
    // Nor does the end of the run.
    shell_tests::destroyWindows();
    app.reset();
    main = nullptr;
    EXPECT_EQ(dump("pp8"), bagsBefore);
    EXPECT_EQ(dump("data"), shipmentsBefore);
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (End end : {End::Lookup, End::Keluar, End::CloseBox, End::MenuKeluar, End::MainCloseBox})
        for (OpenedBy by : {OpenedBy::Menu, OpenedBy::Save})
            for (EditOn on : {EditOn::BegunRow, EditOn::MiddleLine}) cases.push_back({end, by, on});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ends, AbandonedEntry, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
