// A file in a folder the clerk may only read: opened as it stands, with every
// confirmed shipment, whatever the folder is called.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>

#include "register/store/store.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

using testing_support::runAsClerk;

// The shipment numbers the clerk's connection reads, in order, or the
// failure's text.
std::string numbersRead(const std::string& folder) {
    std::string seen;
    try {
        store::DeMasterData conn(folder);
        dataaccess::Recordset& r = conn.rscmdData();
        for (std::size_t i = 0; i < r.rowCount(); ++i) seen += std::get<std::string>(r.valueAt(i, 0)) + " ";
    } catch (const dataaccess::Error& e) {
        seen += e.what();
    }
    return seen;
}

// A program that ended without putting its journal back into the file left
// a shipment confirmed in the journal alone: the file is never read without
// it. Where the journal cannot be read (no shared-memory file, none can be
// made) the open is refused.
TEST(ReadOnlyFolder, JournalLeftBehindIsNeverPassedOver) {
    const std::string both = "1000001 1000002 ";
    const std::string refused = "Cannot open the shipment database";
    struct Case {
        const char* name;
        bool keepShm;
        mode_t mode;
        const std::string& expected;  // the numbers read, or how the failure begins
    };
    const Case cases[] = {
        {"journal and shared memory, read-only", true, 0444, both},
        {"journal and shared memory, writable", true, 0644, both},
        {"journal alone", false, 0444, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDb db;
        db.addShipment("1000001");
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.path().c_str(), &raw), SQLITE_OK);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO data (No_Pengiriman) VALUES ('1000002')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        ASSERT_GT(fs::file_size(db.path() + "-wal"), 0u);
        if (!c.keepShm) fs::remove(db.path() + "-shm");
        const std::string folder = db.folder().toStdString();
        for (const char* suffix : {"", "-wal", "-shm"}) chmod((db.path() + suffix).c_str(), c.mode);
        chmod(folder.c_str(), 0555);
        const std::string seen = runAsClerk(folder, [&] { return numbersRead(folder); });
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(seen.substr(0, c.expected.size()), c.expected) << seen;
    }
}

// The file is named to the engine as a URI: a folder name holding what a URI
// gives a meaning to must still name this folder.
TEST(ReadOnlyFolder, NamesWithUriCharactersAreOpened) {
    for (const char* name : {"loket#2", "loket?mode=rw", "loket%41", "loket 2", "a#b?c%20d e"}) {
        SCOPED_TRACE(name);
        QTemporaryDir parent;
        chmod(parent.path().toLocal8Bit().constData(), 0755);  // the clerk reaches the folder
        const std::string folder = parent.path().toStdString() + "/" + name;
        fs::create_directory(folder);
        store::createDatabase(folder + "/master.mdb");
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((folder + "/master.mdb").c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO data (No_Pengiriman) VALUES ('1000001')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        chmod((folder + "/master.mdb").c_str(), 0444);
        chmod(folder.c_str(), 0555);
        const std::string seen = runAsClerk(folder, [&] { return numbersRead(folder); });
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(seen, "1000001 ");
    }
}

}  // namespace
