// The editing recordsets over a temporary master.mdb: order, current row,
// pending change, finds and the values the fields give back.
#include <gtest/gtest.h>

#include <QString>
#include <functional>

#include "platform/locale/locale.h"
#include "register/store/store.h"
#include "tests/support/support.h"

namespace {

using dataaccess::Recordset;
using dataaccess::Value;
using Pending = dataaccess::Recordset::Pending;
using Rows = std::vector<std::vector<std::string>>;
using testing_support::TempDb;

// Turns a field value into comparable text: a string as itself, a null as "<null>", and any other
// alternative, such as a Date or an integer, as "<not text>". A wrong type then shows up as a
// readable mismatch instead of a std::bad_variant_access throw.
std::string textOf(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (dataaccess::isNull(v)) return "<null>";
    return "<not text>";
}

// Eof is checked first, so a recordset at the end reads "end" even though it has no position.
// "none" is the state after a delete, with no current row and no end. Otherwise the zero-based row
// index is given, so the third row reads "2".
std::string where(const Recordset& rs) {
    if (rs.Eof()) return "end";
    if (!rs.position()) return "none";
    return std::to_string(*rs.position());
}

// Members are initialised in declaration order, so db must stay above de and bagsDe, whose
// initialisers read db.folder(). Each test therefore gets a fresh file with a data connection and
// a pp8 connection open on it.
class StoreTest : public ::testing::Test {
protected:
    std::string folder() const { return db.folder().toStdString(); }
    Recordset& data() { return de.rscmdData(); }
    Recordset& bags() { return bagsDe.rscmdPp8(); }
    // Reads straight from the file through a separate connection, counting rows from 0 in rowid
    // order. It shows what was really written, not a value pending in the recordset. The field is
    // pasted into the SQL, so it must be a plain column name.
    std::string fileField(int rowNumber, const std::string& field) const {
        return db.query("SELECT " + field + " FROM data ORDER BY rowid LIMIT 1 OFFSET " +
                        std::to_string(rowNumber)).at(0).at(0);
    }

    TempDb db;
    store::DeMasterData de{db.folder().toStdString()};
    store::DePp8 bagsDe{db.folder().toStdString()};
};

// The first rscmdData call opens the recordset. With one row, row 0 is current and nothing is
// pending. The 19 field names follow store::dataFields() position by position.
TEST_F(StoreTest, OpensOnFirstUseWithTheFirstRowCurrent) {
    db.addShipment("1000001");
    Recordset& rs = data();
    EXPECT_EQ(where(rs), "0");
    EXPECT_EQ(rs.pending(), Pending::None);
    EXPECT_EQ(rs.fieldCount(), 19);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(rs.fieldName(i), store::dataFields()[i]);
    EXPECT_EQ(&data(), &rs);  // kept for the run
}

// On an empty table, moves, a find and an Update with nothing pending all stay quietly at the end.
// Every call that needs a current row throws dataaccess::Error instead.
TEST_F(StoreTest, EmptyTableIsAtTheEndAndNothingFails) {
    Recordset& rs = data();
    EXPECT_TRUE(rs.Eof());
    rs.MoveFirst();
    EXPECT_TRUE(rs.Eof());
    rs.MoveLast();
    EXPECT_TRUE(rs.Eof());
    rs.Find("No_Pengiriman='1234567'");
    EXPECT_TRUE(rs.Eof());
    rs.Update();
    EXPECT_EQ(rs.pending(), Pending::None);
    EXPECT_EQ(rs.rowCount(), 0u);
    EXPECT_FALSE(rs.position());
    EXPECT_THROW(rs.Field(0), dataaccess::Error);
    EXPECT_THROW(rs.SetField(0, dataaccess::text("x")), dataaccess::Error);
    EXPECT_THROW(rs.Delete(), dataaccess::Error);
    EXPECT_THROW(rs.MoveTo(0), dataaccess::Error);
}

// Rows read at opening in ascending rowid order, then the rows added by this
// recordset in the order added; rows others add meanwhile are not in it.
TEST_F(StoreTest, RecordsetOrderIsTheOpeningSnapshotThenTheRowsAdded) {
    // Rowids 20, 10 and 30 read back as A, B, C. X gets rowid 25 only after the recordset opened,
    // so it is not in the snapshot and a find for it runs to the end. D and E follow C, and
    // MoveLast lands on E.
    db.exec("INSERT INTO data(rowid, No_Pengiriman) VALUES(20, 'B'), (10, 'A'), (30, 'C')");
    Recordset& rs = data();
    db.exec("INSERT INTO data(rowid, No_Pengiriman) VALUES(25, 'X')");
    for (const char* n : {"D", "E"}) {
        rs.AddNew();
        rs.SetField(0, dataaccess::text(n));
        rs.Update();
    }
    std::string order;
    for (std::size_t i = 0; i < rs.rowCount(); ++i) order += textOf(rs.valueAt(i, 0));
    EXPECT_EQ(order, "ABCDE");
    rs.MoveFirst();
    rs.Find("No_Pengiriman='X'");
    EXPECT_TRUE(rs.Eof());
    rs.MoveLast();
    EXPECT_EQ(textOf(rs.Field(0)), "E");
}

// One row of the state table: the steps run on a freshly opened two-row recordset, then the
// pending kind and where() are compared.
struct StateCase {
    const char* name;
    std::function<void(Recordset&)> steps;
    Pending pending;
    const char* where;
};

TEST_F(StoreTest, PendingChangeStates) {
    db.addShipment("1000001");
    db.addShipment("1000002");
    auto edit = [](Recordset& rs) { rs.SetField(1, dataaccess::text("x")); };
    auto addNew = [](Recordset& rs) { rs.AddNew(); };
    // Rows 0 and 1 exist, so a new row sits at index 2; a second AddNew writes the first one and
    // puts the next at 3. Each cancel drops only its own kind of change: CancelNew after an edit
    // keeps the Edit, and CancelEdit after AddNew keeps the NewRow. A cancelled new row leaves the
    // recordset at the end. Delete on a new row leaves no current row.
    const std::vector<StateCase> cases = {
        {"opening", [](Recordset&) {}, Pending::None, "0"},
        {"add new", addNew, Pending::NewRow, "2"},
        {"add new, field write", [&](Recordset& rs) { addNew(rs); edit(rs); }, Pending::NewRow, "2"},
        {"field write", edit, Pending::Edit, "0"},
        {"two field writes", [&](Recordset& rs) { edit(rs); rs.SetField(2, dataaccess::text("y")); },
         Pending::Edit, "0"},
        {"edit, update", [&](Recordset& rs) { edit(rs); rs.Update(); }, Pending::None, "0"},
        {"edit, delete", [&](Recordset& rs) { edit(rs); rs.Delete(); }, Pending::None, "none"},
        {"new, update", [&](Recordset& rs) { addNew(rs); rs.Update(); }, Pending::None, "2"},
        {"new, move first", [&](Recordset& rs) { addNew(rs); rs.MoveFirst(); }, Pending::None, "0"},
        {"new, move last", [&](Recordset& rs) { addNew(rs); rs.MoveLast(); }, Pending::None, "2"},
        {"new, find", [&](Recordset& rs) { addNew(rs); rs.Find("No_Pengiriman='1000001'"); },
         Pending::None, "end"},
        {"new, add new", [&](Recordset& rs) { addNew(rs); addNew(rs); }, Pending::NewRow, "3"},
        {"new, move to", [&](Recordset& rs) { addNew(rs); rs.MoveTo(1); }, Pending::None, "1"},
        {"new, cancel", [&](Recordset& rs) { addNew(rs); rs.CancelNew(); }, Pending::None, "end"},
        {"edit, cancel new", [&](Recordset& rs) { edit(rs); rs.CancelNew(); }, Pending::Edit, "0"},
        {"edit, cancel edit", [&](Recordset& rs) { edit(rs); rs.CancelEdit(); }, Pending::None, "0"},
        {"new, cancel edit", [&](Recordset& rs) { addNew(rs); rs.CancelEdit(); }, Pending::NewRow, "2"},
        {"new, delete", [&](Recordset& rs) { addNew(rs); rs.Delete(); }, Pending::None, "none"},
    };
    // Every case gets its own file and connection, so no write or position from one case carries
    // into the next; the fixture's db is not used here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDb fresh;
        fresh.addShipment("1000001");
        fresh.addShipment("1000002");
        store::DeMasterData conn(fresh.folder().toStdString());
        Recordset& rs = conn.rscmdData();
        c.steps(rs);
        EXPECT_EQ(rs.pending(), c.pending);
        EXPECT_EQ(where(rs), c.where);
    }
}

// Every move, find and add new writes the pending change first; so does update.
TEST_F(StoreTest, EveryMoveFindAndAddNewWritesThePendingChangeFirst) {
    const std::vector<std::pair<const char*, std::function<void(Recordset&)>>> ops = {
        {"update", [](Recordset& rs) { rs.Update(); }},
        {"move first", [](Recordset& rs) { rs.MoveFirst(); }},
        {"move last", [](Recordset& rs) { rs.MoveLast(); }},
        {"find", [](Recordset& rs) { rs.Find("No_Pengiriman='1000002'"); }},
        {"find nothing", [](Recordset& rs) { rs.Find("No_Pengiriman='none'"); }},
        {"add new", [](Recordset& rs) { rs.AddNew(); }},
        {"move to", [](Recordset& rs) { rs.MoveTo(0); }},
    };
    // Each operation is tried twice on a fresh two-row file: first on an edit of row 0, then on a
    // new row. Both times the change must reach the file only when the operation runs.
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        TempDb fresh;
        fresh.addShipment("1000001");
        fresh.addShipment("1000002");
        store::DeMasterData conn(fresh.folder().toStdString());
        Recordset& rs = conn.rscmdData();

        rs.SetField(1, dataaccess::text("changed"));  // an edit of the first row
        EXPECT_EQ(fresh.query("SELECT No_Loket FROM data WHERE rowid=1").at(0).at(0), "");
        op(rs);
        EXPECT_EQ(fresh.query("SELECT No_Loket FROM data WHERE rowid=1").at(0).at(0), "changed");
        // After the "add new" operation this drops the empty row that operation began, so the
        // second phase starts from two rows in the file for every operation.
        rs.CancelNew();  // the empty row the add new began

        // Number 1000003 is not yet in the file (count 2). After the operation it is there as
        // rowid 3, since rowids 1 and 2 are taken.
        rs.AddNew();  // a new row, then the same operation
        rs.SetField(0, dataaccess::text("1000003"));
        EXPECT_EQ(fresh.count("data"), 2u);
        op(rs);
        EXPECT_EQ(fresh.count("data"), 3u);
        EXPECT_EQ(fresh.query("SELECT No_Pengiriman FROM data WHERE rowid=3").at(0).at(0), "1000003");
    }
}

// AddNew with a new row pending writes that row first. The recordset then holds both rows
// (rowCount 2), and the second starts with every field null.
TEST_F(StoreTest, AddNewWhileANewRowIsPendingWritesTheFirstOne) {
    Recordset& rs = data();
    rs.AddNew();
    rs.SetField(0, dataaccess::text("first"));
    rs.AddNew();
    EXPECT_EQ(db.query("SELECT No_Pengiriman FROM data"), (Rows{{"first"}}));
    EXPECT_EQ(rs.rowCount(), 2u);
    EXPECT_TRUE(dataaccess::isNull(rs.Field(0)));  // the second new row holds no values
    rs.SetField(0, dataaccess::text("second"));
    rs.Update();
    EXPECT_EQ(db.query("SELECT No_Pengiriman FROM data ORDER BY rowid"), (Rows{{"first"}, {"second"}}));
}

// Fields 0 to 17 are set, with field 4 as a Date, and nothing reaches the file until Update. The
// table was empty, so the written row stays current at index 0. Field 18, never set, stays null in
// both places. The date is stored as the text 2026-03-04.
TEST_F(StoreTest, AddNewFieldWritesUpdateStoresTheRowAndKeepsItCurrent) {
    Recordset& rs = data();
    rs.AddNew();
    for (int i = 0; i < 18; ++i) {
        if (i == 4)
            rs.SetField(i, dataaccess::Date{2026, 3, 4});
        else
            rs.SetField(i, dataaccess::text("v" + std::to_string(i)));
    }
    EXPECT_EQ(db.count("data"), 0u);
    rs.Update();
    EXPECT_EQ(rs.pending(), Pending::None);
    EXPECT_EQ(where(rs), "0");
    EXPECT_EQ(textOf(rs.Field(0)), "v0");
    EXPECT_EQ(std::get<dataaccess::Date>(rs.Field(4)), (dataaccess::Date{2026, 3, 4}));
    EXPECT_TRUE(dataaccess::isNull(rs.Field(18)));
    EXPECT_EQ(db.query("SELECT Tgl_Terima, typeof(Jns_Pembayaran), Biaya FROM data"),
              (Rows{{"2026-03-04", "null", "v17"}}));
    rs.MoveFirst();
    rs.MoveLast();
    EXPECT_EQ(textOf(rs.Field(17)), "v17");
}

// A pending edit is what both Field and valueAt give back, while the file keeps "old" until the
// edit is written.
TEST_F(StoreTest, FieldReadsGivePendingValues) {
    db.addShipment("1000001", "2026-01-02", {{1, "old"}});
    Recordset& rs = data();
    rs.SetField(1, dataaccess::text("new"));
    EXPECT_EQ(textOf(rs.Field(1)), "new");
    EXPECT_EQ(textOf(rs.valueAt(0, 1)), "new");
    EXPECT_EQ(fileField(0, "No_Loket"), "old");
}

// Delete removes the row from the file and from the recordset at once (2 rows become 1). It leaves
// no current row, and every call needing one throws until a move picks a row again.
TEST_F(StoreTest, DeleteLeavesNoCurrentRowUntilTheNextMove) {
    db.addShipment("1000001");
    db.addShipment("1000002");
    Recordset& rs = data();
    rs.MoveFirst();
    rs.Delete();
    EXPECT_EQ(where(rs), "none");
    EXPECT_THROW(rs.Field(0), dataaccess::Error);
    EXPECT_THROW(rs.SetField(0, dataaccess::text("x")), dataaccess::Error);
    EXPECT_THROW(rs.Delete(), dataaccess::Error);
    EXPECT_EQ(db.count("data"), 1u);
    EXPECT_EQ(rs.rowCount(), 1u);
    rs.MoveFirst();
    EXPECT_EQ(textOf(rs.Field(0)), "1000002");
    rs.Delete();
    rs.MoveFirst();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(db.count("data"), 0u);
}

// Both rows carry number 1000001, so the delete must go by row, not by number. Deleting the last
// row (rowid 2) leaves rowid 1, whose No_Loket is still "" because the dropped edit was never
// written.
TEST_F(StoreTest, DeleteDropsAPendingEditAndRemovesExactlyTheCurrentRow) {
    db.addShipment("1000001");
    db.addShipment("1000001");
    Recordset& rs = data();
    rs.MoveLast();
    rs.SetField(1, dataaccess::text("dropped"));
    rs.Delete();
    EXPECT_EQ(db.query("SELECT rowid, No_Loket FROM data"), (Rows{{"1", ""}}));
}

struct FindCase {
    const char* criterion;
    std::size_t from;  // place made current first
    const char* where;
};

// Rows 0 to 5 hold the six numbers in this order. A find starts at the current row, so starting
// from 2 finds 2. The field name is matched regardless of case, spaces around = are allowed, and
// the value must match exactly: 'Abc' finds nothing. A doubled apostrophe stands for one, so text
// that reads like SQL matches only as literal text, at row 5. The date criterion finds row 1
// because every row was added with that date.
TEST_F(StoreTest, FindSearchesForwardFromTheCurrentRowComparingExactly) {
    for (const char* n : {"1000001", "1034A'7", "1000001", "abc", "ABC", "x' OR '1'='1"})
        db.addShipment(n);
    Recordset& rs = data();
    const std::vector<FindCase> cases = {
        {"No_Pengiriman='1000001'", 0, "0"},
        {"No_Pengiriman='1000001'", 1, "2"},
        {"No_Pengiriman='1000001'", 2, "2"},  // the current row itself counts
        {"No_Pengiriman='1000001'", 3, "end"},
        {"No_Pengiriman='1034A''7'", 0, "1"},
        {"no_pengiriman='abc'", 0, "3"},
        {"No_Pengiriman = 'abc'", 0, "3"},
        {"No_Pengiriman='ABC'", 0, "4"},
        {"No_Pengiriman='Abc'", 0, "end"},
        {"No_Pengiriman=''", 0, "end"},
        {"No_Pengiriman='x'' OR ''1''=''1'", 0, "5"},
        {"No_Pengiriman='1'' OR ''1''=''1'", 0, "end"},
        {"Tgl_Terima='2026-01-02'", 1, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criterion);
        rs.MoveTo(c.from);
        rs.Find(c.criterion);
        EXPECT_EQ(where(rs), c.where);
    }
    // From the end a find stays at the end.
    rs.MoveFirst();
    // This find fails and leaves the recordset at the end. The next find starts from there and
    // stays at the end, even though 1000001 exists.
    rs.Find("No_Pengiriman='none'");
    rs.Find("No_Pengiriman='1000001'");
    EXPECT_TRUE(rs.Eof());
}

// Each criterion is malformed in a different way: an unquoted value, an unclosed quote, a stray
// apostrophe, an unknown field, no field, an empty criterion, and no value. Each one throws
// without moving (the place stays 0) and without writing the pending edit, so the file keeps "".
TEST_F(StoreTest, MalformedCriteriaFailAndChangeNothing) {
    db.addShipment("1000001");
    Recordset& rs = data();
    rs.SetField(1, dataaccess::text("pending"));
    for (const char* c : {"No_Pengiriman=1000001", "No_Pengiriman='1000001", "No_Pengiriman='a'b'",
                          "Nomor='1000001'", "'1000001'", "", "No_Pengiriman"}) {
        SCOPED_TRACE(c);
        EXPECT_THROW(rs.Find(c), dataaccess::Error);
        EXPECT_EQ(where(rs), "0");
        EXPECT_EQ(rs.pending(), Pending::Edit);
    }
    EXPECT_EQ(fileField(0, "No_Loket"), "");
}

// What goes into a field comes back exactly: text as text (the empty text
// included), no value as no value.
TEST_F(StoreTest, TextsRoundTripExactly) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty text", ""},
        {"plain", "Jl. Merdeka 5"},
        {"apostrophes", "O'Brien''s '"},
        {"non-ASCII", "Jl. Diponegoro № 7 – Café ĀŚ 東京 😀"},
        {"control characters", std::string("a\tb\nc\r\x01\x1f\x7f", 10)},
        {"embedded zero", std::string("before\0after", 12)},
        {"1 MB", std::string(1 << 20, 'x') + "end"},
    };
    Recordset& rs = data();
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        // Each value goes into field 7 of its own new row. The case name goes into field 0 so the
        // row can be found again.
        rs.AddNew();
        rs.SetField(0, dataaccess::text(name));
        rs.SetField(7, dataaccess::text(value));
        rs.Update();
    }
    rs.MoveFirst();  // read back through a fresh connection: nothing cached
    store::DeMasterData again(folder());
    Recordset& back = again.rscmdData();
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        back.MoveFirst();
        // None of the case names contains an apostrophe, so pasting them into the criterion needs
        // no doubling.
        back.Find(std::string("No_Pengiriman='") + name + "'");
        ASSERT_FALSE(back.Eof());
        const Value v = back.Field(7);
        ASSERT_TRUE(std::holds_alternative<std::string>(v));
        EXPECT_TRUE(std::get<std::string>(v) == value);
        EXPECT_TRUE(dataaccess::isNull(back.Field(18)));
    }
    EXPECT_EQ(db.query("SELECT count(*) FROM data WHERE typeof(Kode_Pos1)<>'text'"), (Rows{{"0"}}));
}

// Each apostrophe is doubled, so 1034A'7 becomes the criterion No_Pengiriman='1034A''7'. That
// finds the added row at index 1, after 1000001.
TEST_F(StoreTest, ANumberWithAnApostropheIsFoundByItsOwnNumber) {
    db.addShipment("1000001");
    Recordset& rs = data();
    rs.AddNew();
    rs.SetField(0, dataaccess::text("1034A'7"));
    rs.Update();
    std::string criterion = "No_Pengiriman='";
    for (char c : std::string("1034A'7")) criterion += c == '\'' ? std::string("''") : std::string(1, c);
    rs.MoveFirst();
    rs.Find(criterion + "'");
    EXPECT_EQ(where(rs), "1");
}

// In a new pp8 row, field 1 starts with no value at all, so defaultText gives nothing. An integer
// 0 is stored as an integer and reads back through a fresh connection as the text "0". A later
// text value, written by MoveFirst, is stored as text.
TEST_F(StoreTest, BagNumberZeroReadsAsTheTextZero) {
    Recordset& rs = bags();
    rs.AddNew();
    rs.SetField(0, dataaccess::text("1000001"));
    EXPECT_FALSE(regional::defaultText(rs.Field(1)));  // no value, not the empty text
    rs.SetField(1, std::int64_t{0});
    rs.Update();
    EXPECT_EQ(db.query("SELECT typeof(No_Kantung), No_Kantung FROM pp8"), (Rows{{"integer", "0"}}));
    store::DePp8 again(folder());
    EXPECT_EQ(regional::defaultText(again.rscmdPp8().Field(1)), QString("0"));

    rs.SetField(1, dataaccess::text("K-017"));
    rs.MoveFirst();
    EXPECT_EQ(db.query("SELECT typeof(No_Kantung), No_Kantung FROM pp8"), (Rows{{"text", "K-017"}}));
    EXPECT_EQ(regional::defaultText(rs.Field(1)), QString("K-017"));
}

// A text in the date field is refused at Update, with the field's name in the message. The edit
// stays pending, so MoveFirst, which writes it first, throws too. The leap day 2024-02-29 is
// written, while 2023-02-29 is refused and the file keeps the earlier day.
TEST_F(StoreTest, ReceiptDateHoldsDatesOnly) {
    db.addShipment("1000001", "2026-02-28");
    Recordset& rs = data();
    EXPECT_EQ(std::get<dataaccess::Date>(rs.Field(4)), (dataaccess::Date{2026, 2, 28}));
    rs.SetField(4, dataaccess::text("kemarin"));
    try {
        rs.Update();
        ADD_FAILURE() << "a text was written into the date field";
    } catch (const dataaccess::Error& e) {
        EXPECT_NE(std::string(e.what()).find("Tgl_Terima"), std::string::npos) << e.what();
    }
    // The row stays current with its change pending; a good value is written.
    EXPECT_EQ(where(rs), "0");
    EXPECT_EQ(rs.pending(), Pending::Edit);
    EXPECT_THROW(rs.MoveFirst(), dataaccess::Error);
    EXPECT_EQ(fileField(0, "Tgl_Terima"), "2026-02-28");
    rs.SetField(4, dataaccess::Date{2024, 2, 29});
    rs.MoveFirst();
    EXPECT_EQ(rs.pending(), Pending::None);
    EXPECT_EQ(fileField(0, "Tgl_Terima"), "2024-02-29");
    rs.SetField(4, dataaccess::Date{2023, 2, 29});  // no such day
    EXPECT_THROW(rs.Update(), dataaccess::Error);
    EXPECT_EQ(fileField(0, "Tgl_Terima"), "2024-02-29");
}

// CancelNew removes only the new row: rowCount goes from 2 to 1, the recordset is at the end, and
// the file never had the row.
TEST_F(StoreTest, CancelNewDropsTheNewRowOnly) {
    db.addShipment("1000001");
    Recordset& rs = data();
    rs.AddNew();
    rs.SetField(0, dataaccess::text("never"));
    EXPECT_EQ(rs.rowCount(), 2u);
    rs.CancelNew();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.rowCount(), 1u);
    rs.MoveLast();
    EXPECT_EQ(db.count("data"), 1u);
    EXPECT_EQ(textOf(rs.Field(0)), "1000001");
}

// A dropped edit is never written: neither now nor by a later move, and a
// write the file refused is no longer tried.
TEST_F(StoreTest, CancelEditDropsARefusedEdit) {
    db.addShipment("1000001", "2026-01-02", {{1, "L1"}});
    db.addShipment("1000002");
    // Once this trigger is in place, every UPDATE of data aborts, so the Update below throws.
    // After CancelEdit, L1 shows again and MoveLast no longer tries the refused write. Once the
    // trigger is dropped, MoveFirst writes nothing either, so the file still holds L1.
    db.exec("CREATE TRIGGER no_updates BEFORE UPDATE ON data BEGIN SELECT RAISE(ABORT, 'no'); END;");
    Recordset& rs = data();
    rs.SetField(1, dataaccess::text("changed"));
    EXPECT_THROW(rs.Update(), dataaccess::Error);
    rs.CancelEdit();
    EXPECT_EQ(rs.pending(), Pending::None);
    EXPECT_EQ(where(rs), "0");
    EXPECT_EQ(textOf(rs.Field(1)), "L1");
    EXPECT_NO_THROW(rs.MoveLast());
    db.exec("DROP TRIGGER no_updates");
    rs.MoveFirst();
    EXPECT_EQ(fileField(0, "No_Loket"), "L1");
}

// Program end: a pending edit is written, a pending new row is dropped, and
// a write that fails then is tried once and named in the failure.
TEST_F(StoreTest, ClosingWritesAPendingEditAndDropsAPendingNewRow) {
    db.addShipment("1000001");
    data().SetField(18, dataaccess::text("K1"));
    bags().AddNew();
    bags().SetField(0, dataaccess::text("1000001"));
    // Closing writes the data edit, which appears in the file as Jns_Pembayaran K1. It drops the
    // pending pp8 row, so pp8 stays empty.
    de.close();
    bagsDe.close();
    EXPECT_EQ(fileField(0, "Jns_Pembayaran"), "K1");
    EXPECT_EQ(db.count("pp8"), 0u);

    store::DeMasterData other(folder());
    other.rscmdData().SetField(4, dataaccess::text("no date"));
    try {
        // The pending text in the date field fails once at close. The message names the row by its
        // number and the field with its value, and a second close has nothing left to write.
        other.close();
        ADD_FAILURE() << "the unwritten change is not reported";
    } catch (const dataaccess::Error& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("without writing the change to the row No_Pengiriman \"1000001\""), std::string::npos) << msg;
        EXPECT_NE(msg.find("Tgl_Terima \"no date\""), std::string::npos) << msg;
    }
    EXPECT_NO_THROW(other.close()) << "nothing is left to try again";
    EXPECT_EQ(fileField(0, "Tgl_Terima"), "2026-01-02");
}

// Leaving the block ends the Connections object, which closes both connections: the edit is
// written and the new pp8 row is dropped.
TEST_F(StoreTest, ConnectionsCloseBothAtTheEnd) {
    db.addShipment("1000001");
    {
        store::Connections c(folder());
        c.deMasterData.rscmdData().SetField(1, dataaccess::text("edited"));
        c.dePp8.rscmdPp8().AddNew();
    }
    EXPECT_EQ(fileField(0, "No_Loket"), "edited");
    EXPECT_EQ(db.count("pp8"), 0u);
}

}  // namespace
