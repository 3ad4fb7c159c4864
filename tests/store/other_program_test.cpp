// Another program writing the file between a read and a write of the
// recordset: an edit is written only while the row still holds its number and
// the values of the fields it changes as they were read, compared exactly; a
// delete only while the row holds its number. Otherwise nothing is written,
// the failure names the shipment and the change is dropped.
#include <gtest/gtest.h>

#include "register/store/store.h"
#include "tests/support/support.h"

namespace {

using dataaccess::Recordset;
using Rows = std::vector<std::vector<std::string>>;
using testing_support::TempDb;

class OtherProgram : public ::testing::Test {
protected:
    TempDb db;
    std::unique_ptr<store::DePp8> de;

    Recordset& bags() { return de->rscmdPp8(); }
    void reopen() { de = std::make_unique<store::DePp8>(db.folder().toStdString()); }

    // The recordset on the first bag row, read; then another program's SQL.
    void readThenChange(const std::string& stored, const std::string& theirs) {
        reopen();
        db.exec("DELETE FROM pp8; INSERT INTO pp8 VALUES('1034001', " + stored + "), ('2350001', 'x')");
        bags().MoveFirst();
        if (!theirs.empty()) db.exec("UPDATE pp8 SET No_Kantung=" + theirs + " WHERE rowid=1");
    }
};

// The bag number as read, what another program made of it: the edit goes
// in only where the value is the very same, type and bytes.
TEST_F(OtherProgram, AnEditGoesInOnlyOverTheValueAsRead) {
    const struct {
        const char* stored;
        const char* theirs;  // empty: left alone
        bool written;
    } cases[] = {
        {"0", "", true},        {"'K1'", "", true},       {"NULL", "", true},   {"''", "", true},
        {"0", "'0'", false},    {"'0'", "0", false},      {"0", "0.0", false},  {"NULL", "''", false},
        {"''", "NULL", false},  {"'K1'", "'k1'", false},  {"'K1'", "'K1 '", false},
        {"'K1'", "'K1'", true},  // written again as it was: nothing changed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " -> " + c.theirs);
        readThenChange(c.stored, c.theirs);
        const Rows before = db.snapshot("pp8");
        bags().SetField(1, dataaccess::text("B-7"));
        if (c.written) {
            EXPECT_NO_THROW(bags().Update());
            EXPECT_EQ(db.query("SELECT No_Kantung FROM pp8 WHERE rowid=1"), (Rows{{"B-7"}}));
            continue;
        }
        try {
            bags().Update();
            ADD_FAILURE() << "written over another program's value";
        } catch (const dataaccess::Error& e) {
            EXPECT_NE(std::string(e.what()).find("1034001"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("another program"), std::string::npos) << e.what();
        }
        EXPECT_EQ(db.snapshot("pp8"), before);
        EXPECT_EQ(bags().pending(), Recordset::Pending::None);
        EXPECT_NO_THROW(bags().MoveFirst()) << "the dropped change is not tried again";
        EXPECT_EQ(db.snapshot("pp8"), before);
    }
}

// A row is read from the file whenever it becomes current: a move onto a
// row that another program changed since shows its new values and writes
// over them.
TEST_F(OtherProgram, AMoveReadsTheRowFromTheFile) {
    readThenChange("'K1'", "");
    bags().MoveLast();
    db.exec("UPDATE pp8 SET No_Kantung='K2' WHERE rowid=1");
    bags().MoveFirst();
    EXPECT_EQ(bags().Field(1), dataaccess::Value(dataaccess::text("K2")));
    bags().SetField(1, dataaccess::text("K3"));
    EXPECT_NO_THROW(bags().Update());
    EXPECT_EQ(db.query("SELECT No_Kantung FROM pp8 WHERE rowid=1"), (Rows{{"K3"}}));
}

// What is compared: the number and the changed fields, not the others.
TEST_F(OtherProgram, TheNumberAndTheChangedFieldsAreCompared) {
    db.addShipment("1034001", "2026-01-02", {{5, "Budi"}, {10, "Sari"}});
    store::DeMasterData data(db.folder().toStdString());
    Recordset& rs = data.rscmdData();
    db.exec("UPDATE data SET Nm_Penerima='Siti'");  // a field the edit leaves alone
    rs.SetField(5, dataaccess::text("Budi S."));
    EXPECT_NO_THROW(rs.Update());
    EXPECT_EQ(db.query("SELECT Nm_Pengirim, Nm_Penerima FROM data"), (Rows{{"Budi S.", "Siti"}}));

    // After its own write the recordset compares with what it wrote.
    rs.SetField(5, dataaccess::text("Budi"));
    EXPECT_NO_THROW(rs.Update());
    db.exec("UPDATE data SET No_Pengiriman='1034777'");
    rs.SetField(10, dataaccess::text("Tono"));
    EXPECT_THROW(rs.Update(), dataaccess::Error);
    EXPECT_EQ(db.query("SELECT No_Pengiriman, Nm_Pengirim, Nm_Penerima FROM data"),
              (Rows{{"1034777", "Budi", "Siti"}}));
}

// A delete removes the row only while it holds the number read; a change of
// another field does not keep it.
TEST_F(OtherProgram, ADeleteRemovesOnlyTheShipmentRead) {
    const struct {
        const char* theirs;
        bool deleted;
    } cases[] = {
        {"", true},
        {"UPDATE pp8 SET No_Kantung='9' WHERE rowid=1", true},
        {"UPDATE pp8 SET No_Pengiriman='1034777' WHERE rowid=1", false},
        {"DELETE FROM pp8 WHERE rowid=1; INSERT INTO pp8(rowid, No_Pengiriman) VALUES(1, '1034777')", false},
        {"DELETE FROM pp8 WHERE rowid=1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theirs);
        readThenChange("0", "");
        if (*c.theirs) db.exec(c.theirs);
        const Rows before = db.snapshot("pp8");
        if (c.deleted) {
            EXPECT_NO_THROW(bags().Delete());
            EXPECT_EQ(db.query("SELECT No_Pengiriman FROM pp8"), (Rows{{"2350001"}}));
            continue;
        }
        EXPECT_THROW(bags().Delete(), dataaccess::Error);
        EXPECT_EQ(db.snapshot("pp8"), before);
        EXPECT_TRUE(bags().position()) << "the position stays where it was";
    }
}

}  // namespace
