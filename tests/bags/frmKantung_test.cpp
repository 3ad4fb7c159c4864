// The bag window as the clerk uses it: real widgets, keys and clicks, over a
// temporary master.mdb.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <memory>
#include <optional>
#include <fstream>
#include <string>

#include "register/bags/frmKantung.h"
#include "register/connections_service.h"
#include "register/store/store.h"
#include "tests/support/support.h"

using namespace testing_support;

namespace {

// A run of the program over its own master.mdb; fixtures go into the file
// before open().
class BagWindow : public ::testing::Test {
protected:
    // The destructor always ends the run, so windows left open by a failed assertion are deleted
    // before the connections.
    ~BagWindow() override { endRun(); }

    // Each run gets the store's connections and the message-box recorder, so any box a window
    // shows is counted instead of being displayed.
    std::unique_ptr<forms::AppContext> newRun(const QString& folder) {
        auto run = std::make_unique<forms::AppContext>(folder);
        store::ProvideConnections(*run);
        boxes.attach(*run);
        return run;
    }

    // An existing run is reused, so records moved on its connections before open() stay where they
    // are. When Show returns null, no wait for activation is made.
    frmKantung* open() {
        if (!app) app = newRun(db.folder());
        w = app->forms().Show<frmKantung>(nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        pump();
        return w;
    }

    // The windows go first: they are bound to the connections.
    void endRun() {
        if (!app) return;
        // Deleting the loaded forms first keeps any window from outliving the connections it is
        // bound to.
        for (forms::Form* f : app->forms().loaded()) delete f;
        pump();
        app.reset();
    }

    // Both recordsets come from the run's Connections, the same ones the windows use.
    dataaccess::Recordset& pp8() { return app->get<store::Connections>().dePp8.rscmdPp8(); }
    dataaccess::Recordset& shipments() { return app->get<store::Connections>().deMasterData.rscmdData(); }

    // As the entry window leaves things after saving a shipment: the shipment's
    // record current, the bag window shown on the last bag row, its search box
    // enabled and empty.
    void openAfterSave(const std::string& number) {
        app = newRun(db.folder());
        shipments().MoveFirst();
        // The first record is made current before Find; Eof afterwards means the number is not
        // among the shipments.
        shipments().Find("No_Pengiriman='" + number + "'");
        ASSERT_FALSE(shipments().Eof());
        ASSERT_TRUE(open());
        // The bag connection is moved to its last row, where addSavedShipment placed the saved
        // shipment's bag.
        pp8().MoveLast();
        w->txtNo->setEnabled(true);
        w->txtNo->setText(QString());
    }

    // "Cari", the number, Enter.
    void search(const QString& number) {
        click(w->Command1);
        keys(w->txtNo, number);
        enter(w->txtNo);
    }

    // "Edit", the bag number, Enter.
    void typeBag(const QString& bag) {
        click(w->Command3);
        keys(w->txtNo_Kantung, bag);
        enter(w->txtNo_Kantung);
    }

    void clickRow(int row) {
        QTableView* v = w->DataGrid1->view();
        // The click lands on the centre of the row's first cell, in viewport coordinates, as a
        // mouse click would.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          v->visualRect(v->model()->index(row, 0)).center());
        pump();
    }

    // Empty when the bag connection stands on no row.
    std::optional<std::size_t> row() { return pp8().position(); }

    std::vector<std::string> bagsInFile() {
        std::vector<std::string> out;
        // Read through the test's own database handle, in insertion order, so a value the program
        // holds only as pending does not show here.
        for (auto& r : db.query("SELECT No_Kantung FROM pp8 ORDER BY rowid")) out.push_back(r.at(0));
        return out;
    }
    std::vector<std::string> shipmentBagsInFile() {
        std::vector<std::string> out;
        // Column Jns_Pembayaran is read as the shipment's bag number; "<null>" stands for none
        // stored.
        for (auto& r : db.query("SELECT Jns_Pembayaran FROM data ORDER BY rowid"))
            out.push_back(r.at(0));
        return out;
    }

    // The focus widget by name; the grid's table counts as the grid.
    QString focus() {
        // The grid's table view counts as the grid itself, so focus checks can use its name.
        if (w && QApplication::focusWidget() == w->DataGrid1->view()) return "DataGrid1";
        return focusName();
    }

    TempDb db;
    MsgBoxRecorder boxes;
    std::unique_ptr<forms::AppContext> app;
    QPointer<frmKantung> w;
};

TEST_F(BagWindow, OpensOnTheFirstBagRowWithTheFocusInTheGrid) {
    db.addBag("1111111", "5");
    db.addBag("2222222", "B12");
    ASSERT_TRUE(open());

    EXPECT_EQ(w->windowTitle(), "Input Nomor Kantung");
    // Rows count from 0 in the order the fixtures were added.
    EXPECT_EQ(row(), 0u);
    EXPECT_EQ(w->txtNo_Pengiriman->text(), "1111111");
    EXPECT_EQ(w->txtNo_Kantung->text(), "5");
    EXPECT_EQ(focus(), "DataGrid1");
    EXPECT_FALSE(w->txtNo->isVisible());
    EXPECT_TRUE(w->txtNo->isEnabled());
    EXPECT_FALSE(w->txtNo_Kantung->isEnabled());
    EXPECT_FALSE(w->txtNo_Pengiriman->isEnabled());
    // Both number boxes take seven characters at most, the length of a shipment number.
    EXPECT_EQ(w->txtNo_Pengiriman->maxLength(), 7);
    EXPECT_EQ(w->txtNo->maxLength(), 7);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();

    EXPECT_EQ(w->lblFieldLabel[0]->text(), "No_Pengiriman:");
    EXPECT_EQ(w->lblFieldLabel[1]->text(), "No_Kantung:");
    for (QLabel* l : w->lblFieldLabel) {
        EXPECT_TRUE(l->font().bold());
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 9.75);
    }
    EXPECT_EQ(testing_support::gridCaption(w->DataGrid1), "Tabel No Kantung");
    const QAbstractItemModel* m = w->DataGrid1->view()->model();
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "No_Pengiriman");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "No_Kantung");
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(w->DataGrid1->view()->currentIndex().row(), 0);

    const QString captions[] = {"Cari", "Simpan", "Edit", "Keluar"};
    QPushButton* buttons[] = {w->Command1, w->Command2, w->Command3, w->Command4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->text(), captions[i]);
        EXPECT_TRUE(buttons[i]->isEnabled());
        EXPECT_TRUE(buttons[i]->autoDefault());
        EXPECT_EQ(buttons[i]->parentWidget(), w->Frame1);
    }
    // One under the other.
    for (int i = 1; i < 4; ++i) EXPECT_GT(buttons[i]->y(), buttons[i - 1]->y());

    const char* names[] = {"lblFieldLabel_0", "txtNo_Pengiriman", "lblFieldLabel_1", "txtNo_Kantung",
                           "DataGrid1", "Frame1", "txtNo", "Command1", "Command2", "Command3",
                           "Command4"};
    for (const char* n : names) EXPECT_TRUE(w->findChild<QWidget*>(n)) << n;

    // Once shown, the search box covers the shipment number box.
    EXPECT_EQ(w->txtNo->geometry(), w->txtNo_Pengiriman->geometry());
    // Cari is clicked to show the search box, whose placement is then checked at the shipment
    // box's centre.
    click(w->Command1);
    EXPECT_EQ(w->childAt(w->txtNo_Pengiriman->geometry().center()), w->txtNo);
}

TEST_F(BagWindow, ShowingItAgainOnlyBringsItToTheFront) {
    db.addBag("1111111", "5");
    db.addBag("2222222", "6");
    ASSERT_TRUE(open());
    frmKantung* first = w;
    // Row 1 and a visible search box are set up so the second Show can be seen to keep both.
    clickRow(1);
    click(w->Command1);
    ASSERT_TRUE(open());
    // The second Show returns the same window with its row and search box unchanged.
    EXPECT_EQ(w.data(), first);
    EXPECT_EQ(row(), 1u);
    EXPECT_TRUE(w->txtNo->isVisible());
}

TEST_F(BagWindow, AnEmptyBagTableOpensWithEmptyBoxes) {
    ASSERT_TRUE(open());
    EXPECT_EQ(w->txtNo_Pengiriman->text(), "");
    EXPECT_EQ(w->txtNo_Kantung->text(), "");
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
}

TEST_F(BagWindow, AFileThatCannotBeOpenedIsReportedAndTheWindowStaysClosed) {
    QTemporaryDir empty;
    // An empty folder holds no master.mdb, so loading fails with one critical message and no
    // window is registered.
    app = newRun(empty.path());
    EXPECT_EQ(app->forms().Show<frmKantung>(nullptr), nullptr);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
    EXPECT_EQ(app->forms().Loaded<frmKantung>(), nullptr);
}

TEST_F(BagWindow, SearchByShipmentNumber) {
    // Rows 1 and 3 share a number, and one number holds a single quote; the search must find it
    // like any other.
    const char* rows[] = {"1111111", "2222222", "123'567", "2222222", "3333333"};
    for (const char* n : rows) db.addBag(n, "0");
    ASSERT_TRUE(open());

    const QString tooShort = "No pengiriman harus 7 digit.";
    const QString absent = "Data tidak ada.";
    // The cases run from row 3. Fewer than seven characters give "pesan" and keep row 3 with the
    // box emptied. An absent number gives "Pesan", moves to row 0 and keeps the typed text.
    struct Case {
        QString typed;
        QString prompt;  // empty: no message
        QString title;
        std::size_t rowAfter;
        QString boxAfter;
    } cases[] = {
        {"", tooShort, "pesan", 3, ""},
        {"123456", tooShort, "pesan", 3, ""},
        {"9999999", absent, "Pesan", 0, "9999999"},
        {" 111111", absent, "Pesan", 0, " 111111"},  // taken as typed, not trimmed
        {"999'999", absent, "Pesan", 0, "999'999"},
        {"3333333", "", "", 4, "3333333"},
        {"2222222", "", "", 1, "2222222"},  // the first of the two
        {"123'567", "", "", 2, "123'567"},
        {"11111119", "", "", 0, "1111111"},  // the box takes seven at most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case starts again from row 3, so the move to row 0 after an absent number can be
        // told apart from no move.
        clickRow(3);
        ASSERT_EQ(row(), 3u);
        click(w->Command1);
        EXPECT_EQ(w->txtNo->text(), "");
        EXPECT_EQ(focus(), "txtNo");
        boxes.clear();
        keys(w->txtNo, c.typed);
        // Typing alone shows no box; the search runs only when Enter is pressed.
        EXPECT_EQ(boxes.count(), 0u) << "only Enter searches";
        enter(w->txtNo);

        if (c.prompt.isEmpty()) {
            EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
        } else {
            ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
            EXPECT_EQ(boxes.last().prompt, c.prompt);
            EXPECT_EQ(boxes.last().title, c.title);
            EXPECT_EQ(boxes.last().style, forms::vbInformation | forms::vbOKOnly);
        }
        EXPECT_EQ(row(), c.rowAfter);
        // The shipment box follows the row the search left current.
        EXPECT_EQ(w->txtNo_Pengiriman->text().toStdString(), rows[c.rowAfter]);
        EXPECT_EQ(w->DataGrid1->view()->currentIndex().row(), int(c.rowAfter));
        EXPECT_EQ(w->txtNo->text(), c.boxAfter);
        EXPECT_EQ(focus(), "txtNo");
    }
}

TEST_F(BagWindow, EnterInTheBagBoxOnlyMovesTheFocusToSimpan) {
    db.addBag("1111111", "5");
    ASSERT_TRUE(open());
    click(w->Command3);
    EXPECT_TRUE(w->txtNo_Kantung->isEnabled());
    EXPECT_EQ(w->txtNo_Kantung->text(), "");
    EXPECT_EQ(focus(), "txtNo_Kantung");
    keys(w->txtNo_Kantung, "17");
    enter(w->txtNo_Kantung);
    // Enter in the bag box moves the focus to Simpan and stores nothing: no change pending, and
    // the file still holds "5".
    EXPECT_EQ(focus(), "Command2");
    EXPECT_TRUE(w->txtNo_Kantung->isEnabled());
    EXPECT_EQ(pp8().pending(), dataaccess::Recordset::Pending::None);
    EXPECT_EQ(bagsInFile(), std::vector<std::string>{"5"});
}


// As the entry window leaves things after saving shipment 2222222.
void addSavedShipment(const TempDb& db) {
    db.addShipment("1111111");
    db.addShipment("2222222");
    db.addBag("1111111", "5");
    // The saved shipment's bag row holds 0, as the entry window's save leaves it.
    db.exec("INSERT INTO pp8 VALUES('2222222', 0)");
}

// The three ways the shipment record's pending bag number reaches the file.
enum class Then { NextWrite, EndProgram, Release };
struct SaveCase {
    const char* name;
    const char* bag;
    bool enterOnSimpan;  // else a click
    Then then;           // what brings the record's pending bag number to the file
};

class SaveAfterEntry : public BagWindow, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveAfterEntry, StoresTheBagNumberInTheBagRowAndPendingInTheRecord) {
    const SaveCase& c = GetParam();
    addSavedShipment(db);
    openAfterSave("2222222");
    EXPECT_EQ(w->txtNo_Pengiriman->text(), "2222222");
    EXPECT_EQ(w->txtNo_Kantung->text(), "0");

    typeBag(c.bag);
    // After typing the bag number and Enter, the file still holds the 0 the save left.
    EXPECT_EQ(bagsInFile(), (std::vector<std::string>{"5", "0"})) << "Enter stores nothing";
    if (c.enterOnSimpan)
        enter(w->Command2);
    else
        click(w->Command2);

    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_FALSE(w->txtNo_Kantung->isEnabled());
    EXPECT_EQ(w->txtNo_Kantung->text(), c.bag);
    EXPECT_EQ(bagsInFile(), (std::vector<std::string>{"5", c.bag}));
    // Field 0 still holds the saved shipment's number: the shipment connection was not moved by
    // Simpan.
    EXPECT_EQ(shipments().Field(0), dataaccess::Value(dataaccess::text("2222222"))) << "never moved";
    EXPECT_EQ(shipments().Field(18), dataaccess::Value(dataaccess::text(c.bag)));
    // Field 18 holds the bag number in the record, but no row of the file has it yet.
    EXPECT_EQ(shipmentBagsInFile(), (std::vector<std::string>{"<null>", "<null>"}));

    switch (c.then) {
        case Then::NextWrite: shipments().MoveFirst(); break;
        case Then::EndProgram:
            // The run's quit action is set to one that does nothing before EndProgram is called,
            // and the test then checks the file.
            app->setQuit([] {});
            app->EndProgram();
            break;
        case Then::Release: endRun(); break;
    }
    EXPECT_EQ(shipmentBagsInFile(), (std::vector<std::string>{"<null>", c.bag}));
}

// The empty bag number is written into the record too, in place of the null.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAfterEntry,
    ::testing::Values(SaveCase{"NextWriteOfTheRecords", "17", true, Then::NextWrite},
                      SaveCase{"EndOfTheProgram", "B-04", false, Then::EndProgram},
                      SaveCase{"ConnectionsReleased", "17", false, Then::Release},
                      SaveCase{"EmptyBagNumber", "", false, Then::NextWrite}),
    [](const auto& info) { return std::string(info.param.name); });

// The entry connection not on the shipment shown: only the bag row changes.
enum class RecordsAt { AnotherShipment, End, NotYetOpened };

std::string recordsAtName(RecordsAt at) {
    switch (at) {
        case RecordsAt::AnotherShipment: return "AnotherShipment";
        case RecordsAt::End: return "End";
        case RecordsAt::NotYetOpened: return "NotYetOpened";
    }
    // Reached only for a value outside the enum.
    return "";
}

class SaveElsewhere : public BagWindow, public ::testing::WithParamInterface<RecordsAt> {};

TEST_P(SaveElsewhere, NoShipmentRecordReceivesTheBagNumber) {
    addSavedShipment(db);
    app = newRun(db.folder());
    // NotYetOpened leaves the shipment connection untouched; End searches for a number not in the
    // file, leaving it past the last record.
    if (GetParam() != RecordsAt::NotYetOpened) shipments().MoveFirst();
    if (GetParam() == RecordsAt::End) shipments().Find("No_Pengiriman='0000000'");
    ASSERT_TRUE(open());
    search("2222222");
    typeBag("17");
    click(w->Command2);

    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_FALSE(w->txtNo_Kantung->isEnabled());
    EXPECT_EQ(bagsInFile(), (std::vector<std::string>{"5", "17"}));
    endRun();
    // Even after the run has ended and the connections are released, neither shipment record holds
    // a bag number.
    EXPECT_EQ(shipmentBagsInFile(), (std::vector<std::string>{"<null>", "<null>"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveElsewhere,
                         ::testing::Values(RecordsAt::AnotherShipment, RecordsAt::End,
                                           RecordsAt::NotYetOpened),
                         [](const auto& info) { return recordsAtName(info.param); });

// The trigger rejects every update of pp8 rows, so writing a bag number fails while inserts still
// pass.
const char* const kRefuseBagWrites =
    "CREATE TRIGGER refuse BEFORE UPDATE ON pp8 BEGIN SELECT RAISE(ABORT, 'bags locked'); END";

TEST_F(BagWindow, ARefusedSaveLeavesTheBagBoxOpenAndTheRecordPending) {
    addSavedShipment(db);
    openAfterSave("2222222");
    db.exec(kRefuseBagWrites);
    typeBag("17");
    click(w->Command2);

    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
    // After the refusal, the bag box stays open with the typed text and the record keeps 17
    // pending, while the file keeps 0.
    EXPECT_TRUE(w->txtNo_Kantung->isEnabled());
    EXPECT_EQ(w->txtNo_Kantung->text(), "17");
    EXPECT_EQ(shipments().Field(18), dataaccess::Value(dataaccess::text("17")));
    EXPECT_EQ(bagsInFile(), (std::vector<std::string>{"5", "0"}));

    // Once the file takes writes again, "Simpan" stores it.
    db.exec("DROP TRIGGER refuse");
    boxes.clear();
    // A second Simpan, with the trigger gone, writes the same text without retyping.
    click(w->Command2);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_FALSE(w->txtNo_Kantung->isEnabled());
    EXPECT_EQ(bagsInFile(), (std::vector<std::string>{"5", "17"}));
}

TEST_F(BagWindow, ASearchWhoseWriteIsRefusedStopsAtTheFailure) {
    db.addBag("1111111", "5");
    db.addBag("2222222", "6");
    ASSERT_TRUE(open());
    clickRow(1);
    db.exec(kRefuseBagWrites);
    typeBag("88");
    // The search must first write 88 into row 1; the refused write stops it there, keeping row 1
    // and the typed search text.
    search("9999999");

    ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
    EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
    EXPECT_EQ(row(), 1u);
    EXPECT_EQ(w->txtNo->text(), "9999999");
}

// Another program deletes, replaces, renames or re-numbers the bag row of
// the shipment just saved while the clerk types its bag number: "Simpan",
// or a click on another line that writes the typed number, writes nothing
// into either table, says so once naming the shipment, and the next search
// works.
TEST_F(BagWindow, NothingIsWrittenIntoABagRowChangedByAnotherProgram) {
    for (const bool simpan : {true, false}) {
        // Every change from rowChanges is tried once with Simpan and once with a click on another
        // line.
        for (const auto& change : rowChanges(db, "pp8", "2222222", "No_Kantung", "9")) {
            SCOPED_TRACE(std::string(change.name) + (simpan ? ", Simpan" : ", a click on another line"));
            // Each pass starts from an emptied file and a new run, so one change cannot affect the
            // next.
            endRun();
            db.exec("DELETE FROM data; DELETE FROM pp8;");
            addSavedShipment(db);
            openAfterSave("2222222");
            typeBag("K1");
            change.make();
            // The snapshot is taken after the change, because pp8 must stay exactly as the other
            // program left it.
            const auto expected = db.snapshot("pp8");
            boxes.clear();
            if (simpan)
                click(w->Command2);
            else
                clickRow(0);
            ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
            EXPECT_TRUE(boxes.last().prompt.contains("2222222")) << boxes.prompts();
            EXPECT_TRUE(boxes.last().prompt.contains("another program")) << boxes.prompts();
            EXPECT_EQ(pp8().pending(), dataaccess::Recordset::Pending::None);

            boxes.clear();
            search("1111111");
            EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
            EXPECT_EQ(w->txtNo_Kantung->text(), "5");
            // Moving the shipment connection gives it its next write, which must carry no bag
            // number either.
            shipments().MoveFirst();  // the entry connection's next write
            EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
            EXPECT_EQ(db.snapshot("pp8"), expected);
            EXPECT_EQ(shipmentBagsInFile(), (std::vector<std::string>{"<null>", "<null>"}));
        }
    }
}

// After "Edit", leaving the row before "Simpan" writes the typed text into it
// by the rule of bound boxes; the shipment record is not touched.
enum class Leave { GridClick, Search };

class MoveBeforeSimpan : public BagWindow, public ::testing::WithParamInterface<Leave> {};

// B7 is typed into row 0 and is written there when the row is left; row 0's own shipment record
// keeps a null bag number.
TEST_P(MoveBeforeSimpan, WritesTheTypedTextIntoTheRowLeft) {
    db.addShipment("1111111");
    db.addBag("1111111", "5");
    db.addBag("2222222", "6");
    db.addBag("3333333", "7");
    app = newRun(db.folder());
    shipments().MoveFirst();
    ASSERT_TRUE(open());
    typeBag("B7");
    if (GetParam() == Leave::GridClick)
        clickRow(2);
    else
        search("3333333");

    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_EQ(row(), 2u);
    EXPECT_EQ(w->txtNo_Kantung->text(), "7");
    EXPECT_EQ(bagsInFile(), (std::vector<std::string>{"B7", "6", "7"}));
    EXPECT_TRUE(dataaccess::isNull(shipments().Field(18)));
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveBeforeSimpan, ::testing::Values(Leave::GridClick, Leave::Search),
                         [](const auto& info) {
                             return std::string(info.param == Leave::GridClick ? "GridClick"
                                                                               : "Search");
                         });

TEST_F(BagWindow, TabLeadsFromTheGridThroughTheShownControls) {
    db.addBag("1111111", "5");
    ASSERT_TRUE(open());
    // Presses Tab n times from the current focus and gives the name of each widget reached.
    auto tabs = [&](int n) {
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            pump();
            seen.push_back(focus().toStdString());
        }
        return seen;
    };
    using Names = std::vector<std::string>;
    ASSERT_EQ(focus(), "DataGrid1");
    // The hidden search box and the disabled boxes take no part in the cycle.
    EXPECT_EQ(tabs(5), (Names{"Command1", "Command2", "Command3", "Command4", "DataGrid1"}));

    click(w->Command1);
    // Once shown, the search box joins the cycle right after the grid.
    EXPECT_EQ(tabs(6), (Names{"Command1", "Command2", "Command3", "Command4", "DataGrid1", "txtNo"}));

    click(w->Command3);
    // After Edit, the focus starts in the bag box, which is reached again last, just before the
    // grid.
    EXPECT_EQ(tabs(7), (Names{"DataGrid1", "txtNo", "Command1", "Command2", "Command3", "Command4",
                              "txtNo_Kantung"}));
}

// A click below the last line of the grid chooses no row: the marked line
// and the current row stay as they were.
TEST_F(BagWindow, AClickBelowTheLastLineChangesNothing) {
    db.addBag("1111111", "5");
    db.addBag("2222222", "6");
    ASSERT_TRUE(open());
    clickRow(1);
    QTableView* v = w->DataGrid1->view();
    const QRect last = v->visualRect(v->model()->index(1, 0));
    // Two row heights below the last row, still inside the viewport but over no cell, as the two
    // checks confirm.
    const QPoint below(last.center().x(), last.bottom() + last.height() * 2);
    ASSERT_LT(below.y(), v->viewport()->height());
    ASSERT_FALSE(v->indexAt(below).isValid());
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "double click" : "click");
        if (twice)
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, below);
        else
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, below);
        pump();
        EXPECT_EQ(row(), 1u);
        EXPECT_EQ(w->txtNo_Kantung->text(), "6");
        const QModelIndexList marked = v->selectionModel()->selectedRows();
        ASSERT_EQ(marked.size(), 1);
        EXPECT_EQ(marked[0].row(), 1);
        EXPECT_EQ(v->currentIndex().row(), 1);
    }
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
}

// Rows the grid cannot read (another program damaged the file where they
// lie) are told once, with the failure's own text, not once per cell; their
// cells stay empty.
TEST_F(BagWindow, RowsTheGridCannotReadAreToldOnce) {
    std::string rows;
    // 300 rows spread the table over several pages; row i holds number 2000000 + i and bag i.
    for (int i = 0; i < 300; ++i) rows += std::string(i ? "," : "") + "('" + std::to_string(2000000 + i) + "','" + std::to_string(i) + "')";
    db.exec("INSERT INTO pp8 VALUES" + rows);
    ASSERT_TRUE(open());
    // The last lines lie on a page never read so far: it is overwritten.
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // The leaf with the greatest path is the last one in the table's tree; pages are numbered from
    // 1, so its offset is (page - 1) * pageSize.
    const long page = std::stol(
        db.query("SELECT pageno FROM dbstat WHERE name='pp8' AND pagetype='leaf' ORDER BY path DESC LIMIT 1").at(0).at(0));
    const long pageSize = std::stol(db.query("PRAGMA page_size").at(0).at(0));
    {
        std::fstream file(db.path(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((page - 1) * pageSize);
        // The whole page is overwritten with 0xff bytes.
        file.write(std::string(static_cast<std::size_t>(pageSize), '\xff').data(), pageSize);
    }

    QTableView* v = w->DataGrid1->view();
    v->scrollToBottom();
    pump(50);
    ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
    EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
    EXPECT_NE(boxes.last().prompt.indexOf("damaged"), -1) << boxes.prompts();
    // The unreadable last row shows empty cells instead of stale or partial data.
    EXPECT_TRUE(v->model()->index(299, 0).data().toString().isEmpty());
    EXPECT_TRUE(v->model()->index(299, 1).data().toString().isEmpty());
    // Painted again, the same rows are not told again.
    v->viewport()->repaint();
    pump();
    EXPECT_EQ(boxes.count(), 1u) << boxes.prompts();
    // Rows on undamaged pages still read as stored.
    EXPECT_EQ(v->model()->index(0, 1).data().toString(), "0");
}

class Closing : public BagWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(Closing, UnloadsAndTheNextShowLoadsAnew) {
    // True closes the window by its close box, false by Keluar.
    const bool closeBox = GetParam();
    db.addBag("1111111", "5");
    db.addBag("2222222", "6");
    ASSERT_TRUE(open());
    clickRow(1);
    click(w->Command1);
    // Row 1, a shown search box and a typed bag number are set up so the next Show can be seen to
    // drop all three.
    typeBag("99");
    if (closeBox)
        w->close();
    else
        click(w->Command4);
    pump();

    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(app->forms().Loaded<frmKantung>(), nullptr);
    // The connection keeps its row; the bag number never stored is dropped.
    EXPECT_EQ(row(), 1u);
    EXPECT_EQ(pp8().pending(), dataaccess::Recordset::Pending::None);
    EXPECT_EQ(bagsInFile(), (std::vector<std::string>{"5", "6"}));

    ASSERT_TRUE(open());
    // The new window loads on the first row with the bag box locked and the search box hidden.
    EXPECT_EQ(row(), 0u);
    EXPECT_EQ(w->txtNo_Kantung->text(), "5");
    EXPECT_FALSE(w->txtNo->isVisible());
    EXPECT_FALSE(w->txtNo_Kantung->isEnabled());
    EXPECT_EQ(focus(), "DataGrid1");
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
}

// The test names the parameter by the way the window is closed.
INSTANTIATE_TEST_SUITE_P(Cases, Closing, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CloseBox" : "Keluar"; });

}  // namespace
