// Text boxes and grids bound to the editing recordsets: what they show and
// when what the clerk types reaches the file.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QTest>
#include <functional>
#include <memory>
#include <tuple>

#include "platform/forms/controls.h"
#include "register/store/store.h"
#include "tests/support/support.h"

namespace {

using dataaccess::Recordset;
using Rows = std::vector<std::vector<std::string>>;
using testing_support::TempDb;

class BoundControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives data rows 1 and 2, whose No_Loket starts as "old" and "other".
        db.addShipment("1000001", "2026-01-02", {{1, "old"}});
        db.addShipment("1000002", "2026-01-03", {{1, "other"}});
    }
    // Reads from the file through SQL and not through the recordset, so it shows only what was
    // written.
    std::string counter(int rowid) const {
        return db.query("SELECT No_Loket FROM data WHERE rowid=" + std::to_string(rowid)).at(0).at(0);
    }
    TempDb db;
    // Members are initialised in declaration order, so db already exists when conn opens its
    // folder.
    store::Connections conn{db.folder().toStdString()};
    Recordset& rs() { return conn.deMasterData.rscmdData(); }
    Recordset& bags() { return conn.dePp8.rscmdPp8(); }
};

TEST_F(BoundControlsTest, TypedTextReachesTheFieldOnlyAtTheNextWrite) {
    const std::vector<std::pair<const char*, std::function<void(Recordset&)>>> writes = {
        {"update", [](Recordset& r) { r.Update(); }},
        {"move first", [](Recordset& r) { r.MoveFirst(); }},
        {"find", [](Recordset& r) { r.Find("No_Pengiriman='1000001'"); }},
        {"add new", [](Recordset& r) { r.AddNew(); r.CancelNew(); }},
    };
    forms::BoundTextBox box;
    // Binds the box to column 1, No_Loket.
    box.bind(rs(), 1);
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        rs().MoveFirst();
        const std::string before = counter(1);
        EXPECT_EQ(box.text().toStdString(), before);
        // The typed text stays in the box: the field keeps its old value and no edit is pending.
        testing_support::keys(&box, "X");
        EXPECT_EQ(std::get<std::string>(rs().Field(1)), before);  // not in the field yet
        EXPECT_EQ(rs().pending(), Recordset::Pending::None);
        // before is read again each round, so the counter grows by one X per operation: "old",
        // then "oldX", "oldXX" and "oldXXX".
        write(rs());
        EXPECT_EQ(counter(1), before + "X");
    }
}

TEST_F(BoundControlsTest, TextSetByCodeGoesInLikeTypedText) {
    forms::BoundTextBox box;
    box.bind(bags(), 0);
    bags().AddNew();
    EXPECT_EQ(box.text(), "");
    // Text set from code waits in the box like typed text and goes into field 0 at the Update.
    box.setText("1000001");
    bags().SetField(1, std::int64_t{0});
    bags().Update();
    EXPECT_EQ(db.query("SELECT No_Pengiriman, No_Kantung FROM pp8"), (Rows{{"1000001", "0"}}));
}

TEST_F(BoundControlsTest, ABoxShowsTheCurrentRowAndEveryWriteOfItsField) {
    db.addBag("1000001", "");
    db.exec("INSERT INTO pp8 VALUES('1000002', 0)");
    forms::BoundTextBox bag;
    bag.bind(bags(), 1);
    // The first bag was added with "", so the box shows nothing there; MoveLast reaches the
    // inserted row holding 0.
    EXPECT_EQ(bag.text(), "");  // no value shows as nothing
    bags().MoveLast();
    EXPECT_EQ(bag.text(), "0");
    bags().SetField(1, dataaccess::text("K-9"));
    EXPECT_EQ(bag.text(), "K-9");
    bags().AddNew();
    EXPECT_EQ(bag.text(), "");
    bags().CancelNew();
    bags().MoveFirst();
    // After the delete there is no current row, so the box is empty until MoveFirst lands on the
    // remaining row, which holds K-9.
    bags().Delete();
    EXPECT_EQ(bag.text(), "");
    bags().MoveFirst();
    EXPECT_EQ(bag.text(), "K-9");
}

// A box's text that has not gone into its field when its window closes is
// dropped.
TEST_F(BoundControlsTest, TextOfAClosedBoxIsDropped) {
    auto box = std::make_unique<forms::BoundTextBox>();
    box->bind(rs(), 1);
    testing_support::keys(box.get(), "lost");
    // Destroying the box before any write drops its text, so the move below writes nothing from
    // it.
    box.reset();
    rs().MoveFirst();
    EXPECT_EQ(counter(1), "old");
}

class GridTest : public BoundControlsTest {
protected:
    void SetUp() override {
        BoundControlsTest::SetUp();
        db.addBag("1000001", "K1");
        db.addBag("1000002", "K2");
        // The grid is sized and shown so that visualRect gives valid rectangles to click.
        grid.resize(600, 300);
        grid.show();
        grid.bind(bags());
        testing_support::pump();
    }
    void clickLine(int row) {
        QTableView* v = grid.view();
        const QRect r = v->visualRect(grid.model()->index(row, 0));
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        testing_support::pump();
    }
    QString cell(int row, int col) const {
        return grid.model()->data(grid.model()->index(row, col), Qt::DisplayRole).toString();
    }
    // Gives -1 when the grid has no current line.
    int markedLine() const { return grid.view()->selectionModel()->currentIndex().row(); }
    forms::DataGrid grid;
};

TEST_F(GridTest, AClickOnAnotherLineWritesThePendingNewRowFirst) {
    forms::AppContext app(db.folder());  // the run whose boxes are recorded
    testing_support::MsgBoxRecorder boxes(app);
    // The new row is pending: the grid shows three lines, while the pp8 table in the file still
    // holds two.
    bags().AddNew();
    bags().SetField(0, dataaccess::text("1000003"));
    testing_support::pump();
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(cell(2, 0), "1000003");  // pending values shown
    EXPECT_EQ(markedLine(), 2);
    EXPECT_EQ(db.count("pp8"), 2u);
    clickLine(0);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_EQ(db.query("SELECT No_Pengiriman FROM pp8 WHERE rowid=3"), (Rows{{"1000003"}}));
    EXPECT_EQ(bags().position(), 0u);
    EXPECT_EQ(bags().pending(), Recordset::Pending::None);
    EXPECT_EQ(markedLine(), 0);
}

TEST_F(GridTest, AClickIsAMoveThatBoundBoxesFollow) {
    forms::BoundTextBox number;
    number.bind(bags(), 0);
    clickLine(1);
    EXPECT_EQ(number.text(), "1000002");
    bags().MoveFirst();
    testing_support::pump();
    EXPECT_EQ(markedLine(), 0);
}

TEST_F(GridTest, AFailedWriteKeepsTheRowAndIsReported) {
    forms::AppContext app(db.folder());  // the run whose boxes are recorded
    testing_support::MsgBoxRecorder boxes(app);
    forms::DataGrid shipments;
    shipments.resize(600, 300);
    shipments.show();
    shipments.bind(rs());
    testing_support::pump();
    rs().MoveLast();
    rs().SetField(4, dataaccess::text("not a date"));
    QTableView* v = shipments.view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      v->visualRect(shipments.model()->index(0, 0)).center());
    testing_support::pump();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().prompt.indexOf("Tgl_Terima"), -1) << boxes.prompts();
    EXPECT_EQ(rs().position(), 1u);
    EXPECT_EQ(rs().pending(), Recordset::Pending::Edit);
    EXPECT_EQ(shipments.view()->selectionModel()->currentIndex().row(), 1);
}

TEST_F(GridTest, ShowsRowsInRecordsetOrderInTheGeneralFormat) {
    forms::DataGrid shipments;
    shipments.bind(rs());
    auto* m = shipments.model();
    ASSERT_EQ(m->rowCount(), 2);
    // Column 12 is Kode_pos2; column 4 shows 2026-01-03 as 03/01/2026, and an empty field shows as
    // "".
    ASSERT_EQ(m->columnCount(), 19);
    EXPECT_EQ(m->headerData(12, Qt::Horizontal, Qt::DisplayRole).toString(), "Kode_pos2");
    EXPECT_EQ(m->data(m->index(1, 0), Qt::DisplayRole).toString(), "1000002");
    EXPECT_EQ(m->data(m->index(1, 4), Qt::DisplayRole).toString(), "03/01/2026");
    EXPECT_EQ(m->data(m->index(1, 18), Qt::DisplayRole).toString(), "");
}

// What the clerk sees in two bound boxes and a grid over the same recordset
// after each move, change and write: the current row's values, the lines and
// the marked line.
TEST_F(BoundControlsTest, BoxesAndGridFollowEveryMoveChangeAndWrite) {
    struct Shown {
        QString number, counter;
        int lines, marked;
        QString markedCounter;
        bool operator==(const Shown&) const = default;
    };
    forms::BoundTextBox number, counterBox;
    number.bind(rs(), 0);
    counterBox.bind(rs(), 1);
    forms::DataGrid grid;
    grid.resize(600, 300);
    grid.show();
    grid.bind(rs());
    testing_support::pump();
    // With no current line marked is -1, and index(-1, 1) is invalid, so markedCounter is an empty
    // string.
    const auto shown = [&] {
        QAbstractItemModel* m = grid.model();
        const int marked = grid.view()->selectionModel()->currentIndex().row();
        return Shown{number.text(), counterBox.text(), m->rowCount(), marked, m->index(marked, 1).data().toString()};
    };
    const std::vector<std::tuple<const char*, std::function<void()>, Shown>> steps = {
        {"move last", [&] { rs().MoveLast(); }, {"1000002", "other", 2, 1, "other"}},
        {"move first", [&] { rs().MoveFirst(); }, {"1000001", "old", 2, 0, "old"}},
        {"find", [&] { rs().Find("No_Pengiriman='1000002'"); }, {"1000002", "other", 2, 1, "other"}},
        {"move to", [&] { rs().MoveTo(0); }, {"1000001", "old", 2, 0, "old"}},
        {"field write", [&] { rs().SetField(1, dataaccess::text("x")); }, {"1000001", "x", 2, 0, "x"}},
        {"update", [&] { rs().Update(); }, {"1000001", "x", 2, 0, "x"}},
        {"field write, cancel edit", [&] { rs().SetField(1, dataaccess::text("y")); rs().CancelEdit(); },
         {"1000001", "x", 2, 0, "x"}},
        {"add new", [&] { rs().AddNew(); }, {"", "", 3, 2, ""}},
        {"cancel new", [&] { rs().CancelNew(); }, {"", "", 2, -1, ""}},
        {"delete", [&] { rs().MoveFirst(); rs().Delete(); }, {"", "", 1, -1, ""}},
        {"move first after the delete", [&] { rs().MoveFirst(); }, {"1000002", "other", 1, 0, "other"}},
    };
    // Each step is checked after pumping events, so the grid's queued updates have been handled;
    // e.g. after cancel new no row is current, giving empty boxes and line -1.
    for (const auto& [name, step, expected] : steps) {
        SCOPED_TRACE(name);
        step();
        testing_support::pump();
        const Shown got = shown();
        EXPECT_EQ(got, expected) << got.number.toStdString() << " | " << got.counter.toStdString() << " | "
                                 << got.lines << " lines, line " << got.marked << " marked: "
                                 << got.markedCounter.toStdString();
    }
    // The delete removed the first shipment along with its "x", so only the second remains in the
    // file.
    EXPECT_EQ(db.query("SELECT No_Pengiriman, No_Loket FROM data"), (Rows{{"1000002", "other"}}));
}

}  // namespace
