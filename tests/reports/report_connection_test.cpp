/*
 * Tests of the report connection DeAntarPos over a temporary shipment file: the recordset from
 * rscmdData is filtered by a criterion text, then its parent rows (from data) and their bag rows
 * (from pp8) are read back by row index and field name. The first group uses the ReportConnection
 * fixture to check day filtering, field values, how kantung is derived, refused criteria and the
 * query plan. The second group builds its own folders to check how the connection meets a missing,
 * foreign, read-only, damaged or replaced file. Filter replaces the rows in place, so each test
 * refilters the one recordset it holds.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "platform/locale/locale.h"
#include "register/store/store.h"
#include "reports/deAntarPos.h"
#include "tests/support/support.h"

using reports::DeAntarPos;
using reports::ReportRecordset;
using testing_support::TempDb;

namespace {

// The date is written as the regional short-date text, which is the form the date criteria are
// parsed from; an ISO text would not be used here.
std::string dateText(int y, int m, int d) { return regional::shortDateText(QDate(y, m, d)).toStdString(); }

// Criterion builds the Field='value' text and doubles any apostrophe in the value, as the test of
// apostrophes shows.
std::string onDate(const std::string& field, int y, int m, int d) {
    return store::Criterion(field, dateText(y, m, d));
}

// The text of the dataaccess::Error that f throws; "<none>" when it throws none.
std::string failureOf(const std::function<void()>& f) {
    // Only dataaccess::Error is caught; any other exception escapes and fails the test on its own.
    try {
        f();
    } catch (const dataaccess::Error& e) {
        return e.what();
    }
    return "<none>";
}

// Collects No_Pengiriman of each parent row in row order; a non-text value shows as "<not text>"
// so the comparison reports it instead of std::get throwing.
std::vector<std::string> numbers(const ReportRecordset& rs) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < rs.parentCount(); ++i) {
        const auto v = rs.value(i, "No_Pengiriman");
        out.push_back(std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "<not text>");
    }
    return out;
}

class ReportConnection : public ::testing::Test {
protected:
    // de is built from db's folder, which needs db to be declared before de, since members are
    // initialized in declaration order.
    ReportConnection() : de(db.folder().toStdString()) {}
    TempDb db;
    DeAntarPos de;
};

}  // namespace

// Five shipments over three days; the 4 March filter must return P000001, P000003 and P000005 in
// the order they were added.
TEST_F(ReportConnection, DateCriterionNarrowsToThatDayInRowOrder) {
    db.addShipment("P000001", "2026-03-04");
    db.addShipment("P000002", "2026-03-05");
    db.addShipment("P000003", "2026-03-04");
    db.addShipment("P000004", "2026-03-03");
    db.addShipment("P000005", "2026-03-04");
    // rscmdData hands back a reference, so every Filter below works on the same recordset.
    auto& rs = de.rscmdData();
    const std::vector<std::string> day4{"P000001", "P000003", "P000005"};
    // The two dialogs spell the field differently; any spelling names it.
    for (const char* field : {"Tgl_Terima", "Tgl_terima", "TGL_TERIMA", "tgl_terima"}) {
        SCOPED_TRACE(field);
        rs.Filter(onDate(field, 2026, 3, 4));
        EXPECT_EQ(numbers(rs), day4);
    }
    rs.Filter(onDate("Tgl_Terima", 2026, 3, 5));
    EXPECT_EQ(numbers(rs), std::vector<std::string>{"P000002"});
    rs.Filter(onDate("Tgl_Terima", 2026, 3, 6));
    EXPECT_EQ(rs.parentCount(), 0u) << "a day without shipments leaves no parent row";
}

TEST_F(ReportConnection, ParentRowsCarryEveryFieldAndTheirBagRows) {
    // Each field holds a text of its own, so that no field stands for another.
    std::vector<std::pair<int, std::string>> texts;
    // Positions 0 and 4 are skipped because addShipment fills them with the number and the date;
    // position 18 is set by the UPDATE below.
    for (int pos : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
        texts.emplace_back(pos, "f" + std::to_string(pos));
    db.addShipment("P000001", "2026-03-04", texts);
    // Without a WHERE this sets the one row that exists.
    db.exec("UPDATE data SET Jns_Pembayaran='f18'");
    db.addBag("P000001", "K1");
    auto& rs = de.rscmdData();
    rs.Filter(onDate("Tgl_Terima", 2026, 3, 4));
    ASSERT_EQ(rs.parentCount(), 1u);
    // For each of the 19 fields in dataFields order the value must match what was stored, e.g.
    // position 10 must hold "f10", which is also read below as NM_PENERIMA.
    for (int pos = 0; pos < 19; ++pos) {
        const std::string& name = store::dataFields().at(static_cast<std::size_t>(pos));
        SCOPED_TRACE(name);
        const dataaccess::Value expected = pos == 0   ? dataaccess::Value(std::string("P000001"))
                                           : pos == 4 ? dataaccess::Value(dataaccess::Date{2026, 3, 4})
                                                      : dataaccess::Value("f" + std::to_string(pos));
        EXPECT_EQ(rs.value(0, name), expected);
    }
    EXPECT_EQ(rs.childCount(0), 1u);
    // The layouts look fields up by name, without regard to case.
    EXPECT_EQ(rs.value(0, "kantor_tujuan"), dataaccess::Value(std::string("f3")));
    EXPECT_EQ(rs.value(0, "NM_PENERIMA"), dataaccess::Value(std::string("f10")));
    EXPECT_EQ(rs.value(0, "Kantung"), dataaccess::Value(std::string("K1")));
    // A name that is no field yields a null value rather than an error.
    EXPECT_TRUE(dataaccess::isNull(rs.value(0, "cmdPp8")));
    // An index past the last parent row also yields null, and that row has no bag rows.
    EXPECT_TRUE(dataaccess::isNull(rs.value(1, "No_Pengiriman"))) << "no such row";
    EXPECT_EQ(rs.childCount(1), 0u);
}

// Trace of the rule: P000002 has bags A1 then B2, so A1 wins over 'X'; P000005's first bag is
// NULL, so the 19th field K5 is used; P000007's first bag is NULL and its 19th field is NULL, so
// kantung is empty text even though a second bag holds K8; P000006's bag 0 stays the integer 0.
TEST_F(ReportConnection, KantungComesFromTheFirstBagRowElseTheNineteenthField) {
    struct Case {
        const char* number;
        std::vector<std::string> bagsSql;  // No_Kantung values of its pp8 rows, as SQL
        const char* nineteenth;            // SQL value of Jns_Pembayaran
        dataaccess::Value kantung;
        std::size_t children;
    };
    const std::vector<Case> cases{
        {"P000001", {"'K17'"}, "NULL", std::string("K17"), 1},
        {"P000002", {"'A1'", "'B2'"}, "'X'", std::string("A1"), 2},
        {"P000003", {}, "NULL", std::string(""), 0},
        {"P000004", {}, "'K9'", std::string("K9"), 0},
        {"P000005", {"NULL"}, "'K5'", std::string("K5"), 1},
        {"P000006", {"0"}, "NULL", std::int64_t{0}, 1},  // saved, bag number not typed yet
        {"P000007", {"NULL", "'K8'"}, "NULL", std::string(""), 2},
    };
    for (const auto& c : cases) {
        db.addShipment(c.number, "2026-03-04");
        db.exec("UPDATE data SET Jns_Pembayaran=" + std::string(c.nineteenth) + " WHERE No_Pengiriman='" +
                c.number + "'");
    }
    // Bag rows of different shipments interleaved, as the counter saves them.
    for (std::size_t k = 0; k < 2; ++k)
        for (const auto& c : cases)
            if (k < c.bagsSql.size())
                db.exec("INSERT INTO pp8 VALUES('" + std::string(c.number) + "'," + c.bagsSql[k] + ")");

    // All seven shipments share one day, so one filter brings every case back.
    auto& rs = de.rscmdData();
    rs.Filter(onDate("Tgl_Terima", 2026, 3, 4));
    // Parent rows come in the order the shipments were added, which lets index i match cases[i].
    ASSERT_EQ(rs.parentCount(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].number);
        EXPECT_EQ(rs.value(i, "kantung"), cases[i].kantung);
        EXPECT_EQ(rs.childCount(i), cases[i].children);
    }
}

// Between the two filters one shipment is deleted and another is added with a bag; the second
// filter must show only the new state, including its bag.
TEST_F(ReportConnection, EachFilterReadsTheFileAfresh) {
    db.addShipment("P000001", "2026-03-04");
    auto& rs = de.rscmdData();
    rs.Filter(onDate("Tgl_Terima", 2026, 3, 4));
    EXPECT_EQ(numbers(rs), std::vector<std::string>{"P000001"});

    db.addShipment("P000002", "2026-03-04");
    db.addBag("P000002", "K2");
    db.exec("DELETE FROM data WHERE No_Pengiriman='P000001'");
    rs.Filter(onDate("Tgl_Terima", 2026, 3, 4));
    EXPECT_EQ(numbers(rs), std::vector<std::string>{"P000002"});
    EXPECT_EQ(rs.value(0, "kantung"), dataaccess::Value(std::string("K2")));
}

// Two numbers that differ only in case must stay apart, while field names still match in any case.
TEST_F(ReportConnection, OtherFieldsCompareExactlyAndApostrophesAreDoubled) {
    db.addShipment("O'NEIL1", "2026-03-04");
    db.addShipment("o'neil1", "2026-03-04");
    auto& rs = de.rscmdData();
    rs.Filter("No_Pengiriman='O''NEIL1'");
    EXPECT_EQ(numbers(rs), std::vector<std::string>{"O'NEIL1"});
    // Criterion doubles the apostrophe, so this is the same text form as the hand-written one
    // above.
    rs.Filter(store::Criterion("no_pengiriman", "o'neil1"));
    EXPECT_EQ(numbers(rs), std::vector<std::string>{"o'neil1"});
    // Spaces around the whole text and around the equals sign are accepted.
    rs.Filter(" No_Pengiriman = 'O''NEIL1' ");
    EXPECT_EQ(numbers(rs), std::vector<std::string>{"O'NEIL1"});
}

// After each refused criterion the rows from the earlier good filter must still be there.
TEST_F(ReportConnection, RefusedFilterKeepsTheRowsAndFilterItHad) {
    db.addShipment("P000001", "2026-03-04");
    auto& rs = de.rscmdData();
    const std::string good = onDate("Tgl_Terima", 2026, 3, 4);
    rs.Filter(good);
    struct Case {
        std::string criterion;
        std::string inText;  // the failure names what is wrong
    };
    // Malformed shapes report the expected Field='value' form, unknown fields such as kantung or
    // Tanggal are named, and values that are no date are quoted, including an impossible day such
    // as 31 February.
    const std::vector<Case> cases{
        {"Tgl_Terima", "Field='value'"},
        {"Tgl_Terima=2026-03-04", "Field='value'"},
        {"Tgl_Terima='04/03/2026", "Field='value'"},
        {"Tgl_Terima='a'b'", "Field='value'"},
        {"='x'", "Field='value'"},
        {"kantung='K1'", "kantung"},
        {"Tanggal='x'", "Tanggal"},
        {"Tgl_Terima='kemarin'", "'kemarin' is not a date"},
        {"Tgl_Terima=''", "'' is not a date"},
        {"Tgl_Terima='31/02/2026'", "is not a date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criterion);
        const std::string failure = failureOf([&] { rs.Filter(c.criterion); });
        EXPECT_NE(failure.find(c.inText), std::string::npos) << failure;
        EXPECT_EQ(numbers(rs), std::vector<std::string>{"P000001"});
    }
}

// Dates cycle over 60 days for 3000 shipments, so each day holds 3000 / 60 = 50 of them.
TEST_F(ReportConnection, DateQueryUsesTheDateIndexAndBagIndex) {
    // A few thousand shipments over many days, each with its bag row.
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<2999)"
        " INSERT INTO data(No_Pengiriman, Tgl_Terima) SELECT printf('P%06d', i),"
        " date('2026-01-01', '+' || (i % 60) || ' days') FROM n;"
        "INSERT INTO pp8 SELECT No_Pengiriman, 0 FROM data;");
    const auto plan = [&] {
        std::string out;
        // The last column of an EXPLAIN QUERY PLAN row is its detail text, which is all the checks
        // below look at.
        for (const auto& row : db.query("EXPLAIN QUERY PLAN " + ReportRecordset::querySql(4)))
            out += row.back() + "\n";
        return out;
    };
    // As the counter's file stands, and once statistics have been gathered.
    for (const char* stats : {"none", "ANALYZE"}) {
        SCOPED_TRACE(stats);
        // The first pass checks the plan with no statistics; the second checks it again after
        // ANALYZE, so the indexes must be chosen either way.
        if (std::string(stats) == "ANALYZE") db.exec("ANALYZE");
        const std::string p = plan();
        EXPECT_NE(p.find("SEARCH d USING INDEX data_Tgl_Terima (Tgl_Terima=?)"), std::string::npos) << p;
        EXPECT_NE(p.find("INDEX pp8_No_Pengiriman (No_Pengiriman=?)"), std::string::npos) << p;
        // No SCAN means neither table is read in full.
        EXPECT_EQ(p.find("SCAN"), std::string::npos) << p;
        // Without a temporary B-tree the row order comes from the index, not from a sort.
        EXPECT_EQ(p.find("TEMP B-TREE"), std::string::npos) << "no sort of the rows: " << p;
    }
    auto& rs = de.rscmdData();
    rs.Filter(onDate("Tgl_Terima", 2026, 1, 2));
    // 2 January is i % 60 == 1, which matches 50 shipments.
    EXPECT_EQ(rs.parentCount(), 50u);
}

// Made where there is no file yet: the connection opens at its first use.
TEST(ReportConnectionFile, MissingFileFailsNamingItAndIsTriedAgain) {
    QTemporaryDir dir;
    DeAntarPos de(dir.path().toStdString());
    const std::string path = (dir.path() + "/master.mdb").toStdString();
    // The failure text must name the full path of master.mdb.
    const std::string failure = failureOf([&] { de.rscmdData(); });
    EXPECT_NE(failure.find(path), std::string::npos) << failure;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << "the connection never creates the file";

    // Once the file exists, the same DeAntarPos succeeds, so the earlier failure was not kept.
    store::createDatabase(path);
    EXPECT_NO_THROW(de.rscmdData().Filter(onDate("Tgl_Terima", 2026, 3, 4)));
}

TEST(ReportConnectionFile, FileWithoutShipmentTablesIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases{
        {"not a database", std::string(4096, 'x')},
        {"empty database", std::string()},
    };
    // One case is 4096 bytes that are no database, the other is a file of zero bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = (dir.path() + "/master.mdb").toStdString();
        std::ofstream(path, std::ios::binary) << c.content;
        DeAntarPos de(dir.path().toStdString());
        const std::string failure = failureOf([&] { de.rscmdData(); });
        EXPECT_NE(failure.find(path), std::string::npos) << failure;
        // A second use fails the same way, which shows the file is tried again rather than held.
        EXPECT_EQ(failureOf([&] { de.rscmdData(); }), failure) << "nothing is kept open on such a file";
        std::ifstream in(path, std::ios::binary);
        // The file's bytes must be unchanged, so opening it wrote nothing to it, even into the
        // empty file.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
    }
}

// The clerk may only read the file and its folder: both reports' rows are
// read, from this process as from the entry window's.
TEST(ReportConnectionFile, ReadOnlyFileInReadOnlyFolderIsRead) {
    TempDb db;
    db.addShipment("P000001", "2026-03-04");
    db.addBag("P000001", "K1");
    const std::string folder = db.folder().toStdString();
    // File and folder are made read-only, so nothing new can be made beside the file.
    chmod(db.path().c_str(), 0444);
    chmod(folder.c_str(), 0555);
    // Failures come back as one text from the lambda, and the empty text means every check passed.
    const std::string failures = testing_support::runAsClerk(folder, [&]() -> std::string {
        try {
            DeAntarPos de(folder);
            std::string f;
            for (const char* field : {"Tgl_Terima", "Tgl_terima"}) {
                de.rscmdData().Filter(onDate(field, 2026, 3, 4));
                if (numbers(de.rscmdData()) != std::vector<std::string>{"P000001"}) f += "rows not read; ";
            }
            store::DeMasterData entry(folder);
            // The entry connection must also open the read-only file and see its one row.
            if (entry.rscmdData().rowCount() != 1) f += "entry connection read no row; ";
            return f;
        } catch (const dataaccess::Error& e) {
            return e.what();
        }
    });
    // The folder is made writable again so that TempDb can remove its file afterwards.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(failures, "");
}

namespace {

// Saves shipments of 2026-03-04 through the program's own editing connection.
void saveThroughTheStore(const std::string& folder, const std::vector<std::string>& numbers) {
    // Field 0 takes the number and field 4 the date; each Update writes one row before close.
    store::DeMasterData entry(folder);
    dataaccess::Recordset& rs = entry.rscmdData();
    for (const std::string& n : numbers) {
        rs.AddNew();
        rs.SetField(0, dataaccess::text(n));
        rs.SetField(4, dataaccess::Date{2026, 3, 4});
        rs.Update();
    }
    entry.close();
}

}  // namespace

// The clerk started with a file that could only be read; the administrator
// then makes it writable and two shipments are saved: the next report lists
// them, without a new start of the program.
TEST(ReportConnectionFile, ReadOnlyStartSeesShipmentsSavedOnceTheFileIsWritable) {
    struct Case {
        const char* name;
        mode_t folderMode;
    };
    // The case is run both with the folder read-only and with it writable.
    const std::vector<Case> cases{{"read-only folder", 0555}, {"writable folder", 0755}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDb db;
        db.addShipment("P000001", "2026-03-04");
        const std::string folder = db.folder().toStdString();
        chmod(db.path().c_str(), 0444);
        chmod(folder.c_str(), c.folderMode);
        const std::string failures = testing_support::runAsClerk(folder, [&]() -> std::string {
            try {
                DeAntarPos de(folder);
                de.rscmdData().Filter(onDate("Tgl_Terima", 2026, 3, 4));
                if (numbers(de.rscmdData()) != std::vector<std::string>{"P000001"}) return "first report wrong";
                // As the administrator does it: the file and the journal files beside it.
                chmod(folder.c_str(), 0755);
                // The journal files may not exist; chmod on a missing file only fails, and that is
                // ignored.
                for (const char* suffix : {"", "-wal", "-shm"}) chmod((db.path() + suffix).c_str(), 0644);
                saveThroughTheStore(folder, {"P000002", "P000003"});
                de.rscmdData().Filter(onDate("Tgl_Terima", 2026, 3, 4));
                std::string got;
                for (const auto& n : numbers(de.rscmdData())) got += n + " ";
                // The shipment from the first report comes first, then the two saved ones in save
                // order.
                return got == "P000001 P000002 P000003 " ? "" : "the next report lists " + got;
            } catch (const dataaccess::Error& e) {
                return e.what();
            }
        });
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(failures, "");
    }
}

// A damaged file that the administrator puts right (a good copy written over
// it): the next report reads it.
TEST(ReportConnectionFile, DamagedFilePutRightIsReadByTheNextReport) {
    // The page that holds the date index is overwritten with 0xff bytes, so the day's filter
    // cannot be read.
    TempDb db;
    db.addShipment("P000001", "2026-03-04");
    const auto root = std::stoll(db.query("SELECT rootpage FROM sqlite_master WHERE name='data_Tgl_Terima'")
                                     .at(0)
                                     .at(0));
    const auto pageSize = std::stoll(db.query("PRAGMA page_size").at(0).at(0));
    std::string good;
    {
        std::ifstream in(db.path(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string damaged = good;
    // SQLite numbers pages from 1, so with root 3 and page size 4096 the bytes from 8192 up to
    // 12287 are filled.
    std::fill_n(damaged.begin() + (root - 1) * pageSize, pageSize, '\xff');
    // In place, as a copy over the file does it.
    const auto writeOver = [&](const std::string& bytes) {
        // Opening with in and out does not truncate, so the bytes are written over the file where
        // it lies.
        std::fstream f(db.path(), std::ios::binary | std::ios::in | std::ios::out);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    writeOver(damaged);

    DeAntarPos de(db.folder().toStdString());
    // The damage is reported as a dataaccess::Error whose text says the file is damaged.
    const std::string failure = failureOf([&] { de.rscmdData().Filter(onDate("Tgl_Terima", 2026, 3, 4)); });
    EXPECT_NE(failure.find("damaged"), std::string::npos) << failure;

    // The good bytes are put back, and the same DeAntarPos must then read the row again.
    writeOver(good);
    EXPECT_EQ(failureOf([&] { de.rscmdData().Filter(onDate("Tgl_Terima", 2026, 3, 4)); }), "<none>");
    EXPECT_EQ(numbers(de.rscmdData()), std::vector<std::string>{"P000001"});
}

// The report connection finds the file replaced: the editing connections let
// go of it with it, the clerk is told once with what was not written, nothing
// of the old file reaches the one put in place, and the next "Cetak" lists
// the rows of the file there.
TEST(ReportConnectionFile, ReplacedFileIsLetGoByEveryConnectionTogether) {
    TempDb db;
    db.addShipment("1000001", "2026-03-04");
    db.addBag("1000001", "5");
    store::Connections editing(db.folder().toStdString());
    DeAntarPos de(db.folder().toStdString());
    const std::string day = onDate("Tgl_Terima", 2026, 3, 4);
    de.rscmdData().Filter(day);
    dataaccess::Recordset& bags = editing.dePp8.rscmdPp8();
    // A bag number is changed on the editing connection and not saved, so it is pending when the
    // file goes.
    bags.SetField(1, dataaccess::text("9"));

    TempDb other;
    other.addShipment("2000002", "2026-03-04");
    const auto own = other.query("SELECT * FROM data");
    // The rename puts another file at the same path while both connections still hold the old one.
    std::filesystem::rename(other.path(), db.path());

    const std::string failure = failureOf([&] { de.rscmdData(); });
    EXPECT_NE(failure.find("another file was put in its place"), std::string::npos) << failure;
    // The failure quotes the pending field and value that were not written.
    EXPECT_NE(failure.find("No_Kantung \"9\""), std::string::npos) << failure;
    // The editing bag recordset is left empty along with the old file.
    EXPECT_EQ(bags.rowCount(), 0u);
    EXPECT_EQ(failureOf([&] { editing.dePp8.rscmdPp8(); }), "<none>") << "told once";

    // The next filter reads the file now in place and finds only its shipment.
    de.rscmdData().Filter(day);
    EXPECT_EQ(numbers(de.rscmdData()), std::vector<std::string>{"2000002"});
    editing.closeAtEnd();
    // After the editing connections close, the new file still holds only its own rows, no bag row,
    // and passes the integrity check.
    EXPECT_EQ(db.query("SELECT * FROM data"), own);
    EXPECT_EQ(db.count("pp8"), 0u);
    EXPECT_EQ(db.query("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
}
