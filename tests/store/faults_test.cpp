// The store meeting a file it cannot use: each cause gives its own text,
// writes nothing, and the next use succeeds once the cause is gone.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

#include "register/store/store.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

using dataaccess::Recordset;
using Rows = std::vector<std::vector<std::string>>;
using testing_support::TempDb;
using testing_support::runAsClerk;

// ---- a disk that can be made full: every connection of this program goes
// through this pass-through layer, whose writes fail while diskFull is set.

std::atomic<bool> diskFull{false};
// Set once by installShim to the process's default file layer; every shim method forwards to the
// file that layer opened.
sqlite3_vfs* realVfs = nullptr;

// base must stay the first member so the sqlite3_file pointer SQLite hands back can be cast to
// ShimFile. The real layer's own file object sits directly after this struct in the same
// allocation.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
};
// Recovers the wrapped file. It is valid only for files opened through shimOpen, whose methods
// point at shimMethods.
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

// One method table shared by every shim file. installShim fills it before the layer is registered.
sqlite3_io_methods shimMethods{};

// Places the real file in the bytes just past the ShimFile (s + 1), which szOsFile reserved, and
// opens it through the real layer. base.pMethods gets the shim table only when the real open set
// methods. Left null, SQLite knows there is no open file to close.
int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* s = reinterpret_cast<ShimFile*>(f);
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    const int rc = realVfs->xOpen(realVfs, name, s->real, flags, outFlags);
    s->base.pMethods = s->real->pMethods ? &shimMethods : nullptr;
    return rc;
}

// Safe to call from every SetUp: the static flag makes every call after the first return at once,
// so the layer is built and registered once per process.
void installShim() {
    static bool done = false;
    if (done) return;
    done = true;
    realVfs = sqlite3_vfs_find(nullptr);
    // A static copy, because SQLite keeps the pointer after registration. Fields not overwritten
    // below, such as deleting or checking files, still reach the real layer.
    static sqlite3_vfs shim = *realVfs;
    shim.zName = "disk-full-shim";
    // Room for both objects. For example, if the real layer needs 120 bytes, the shim asks for
    // sizeof(ShimFile) + 120.
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    shim.xOpen = shimOpen;
    // Version 3 makes SQLite use the shared-memory entries and the xFetch/xUnfetch pair set below.
    shimMethods.iVersion = 3;
    shimMethods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    shimMethods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xRead(real(f), b, n, o);
    };
    shimMethods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        // While the flag is set, each write fails before touching the disk. Reads, locks, syncs
        // and truncation still pass through, so SQLite can still read the file and release its
        // locks.
        if (diskFull) return SQLITE_FULL;
        return real(f)->pMethods->xWrite(real(f), b, n, o);
    };
    shimMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
        return real(f)->pMethods->xTruncate(real(f), n);
    };
    shimMethods.xSync = [](sqlite3_file* f, int fl) { return real(f)->pMethods->xSync(real(f), fl); };
    shimMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
        return real(f)->pMethods->xFileSize(real(f), n);
    };
    shimMethods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    shimMethods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    shimMethods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return real(f)->pMethods->xCheckReservedLock(real(f), r);
    };
    shimMethods.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return real(f)->pMethods->xFileControl(real(f), op, a);
    };
    shimMethods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    shimMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    shimMethods.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
        return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
    };
    shimMethods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
        return real(f)->pMethods->xShmLock(real(f), o, n, fl);
    };
    shimMethods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    shimMethods.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
    // No memory mapping: every page goes through xRead and xWrite.
    shimMethods.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** p) {
        *p = nullptr;
        return SQLITE_OK;
    };
    shimMethods.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
    // The 1 makes the shim the default, so connections opened by name without a layer of their own
    // go through it once this has run.
    sqlite3_vfs_register(&shim, 1);
}

// Sets the flag for the lifetime of a scope and clears it when the scope ends, so the retry after
// the block writes normally.
struct DiskFull {
    DiskFull() { diskFull = true; }
    ~DiskFull() { diskFull = false; }
};

// ---- helpers

struct RawDb {
    // Stands in for another program holding the file open or locked.
    sqlite3* db = nullptr;
    // READWRITE without CREATE: a missing path fails instead of making an empty file. The open's
    // result code is not checked.
    explicit RawDb(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~RawDb() { sqlite3_close_v2(db); }
    // Returns SQLite's result code, so callers can assert SQLITE_OK on the lock they take.
    int exec(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// Opening with in|out overwrites in place without truncating. With at = 4096 and 4096 bytes,
// offsets 4096 to 8191 change and the rest is kept. If the file does not exist that open fails,
// and the out-only open creates it. With at = -1 writing starts at offset 0.
void writeFile(const std::string& path, const std::string& content, std::streamoff at = -1) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!f) f.open(path, std::ios::out | std::ios::binary);
    if (at >= 0) f.seekp(at);
    f << content;
}

// Returns the store's error text, or "<no failure>" when op completes, so success can be compared
// as a string. Exceptions of other types pass through.
std::string messageOf(const std::function<void()>& op) {
    try {
        op();
    } catch (const dataaccess::Error& e) {
        return e.what();
    }
    return "<no failure>";
}

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// ---- opening

struct OpenCase {
    const char* name;
    // May rewrite the folder the store is given; only the missing-folder case does.
    std::function<void(TempDb&, std::string& folder)> breakIt;
    // Makes the location usable again before the same store object is asked a second time.
    std::function<void(TempDb&)> mend;
    // Text the error message must contain.
    const char* cause;
};

TEST(StoreFaults, AFailedOpeningNamesFileAndCauseAndIsTriedAgain) {
    // Removes whatever is at the path and builds a fresh database with one shipment, so the retry
    // finds exactly one row.
    auto recreate = [](TempDb& db) {
        fs::remove(db.path());
        store::createDatabase(db.path());
        db.addShipment("1000001");
    };
    std::string backup;
    // Declared outside the cases so the exclusive lock taken in breakIt stays held until mend
    // resets it.
    std::unique_ptr<RawDb> locker;
    const std::vector<OpenCase> cases = {
        {"missing folder",
         [](TempDb& db, std::string& folder) { folder = db.folder().toStdString() + "/gone"; },
         [](TempDb& db) {
             // Mending the missing folder gives an empty database in it, which is why that case
             // expects zero rows below.
             fs::create_directory(db.folder().toStdString() + "/gone");
             store::createDatabase(db.folder().toStdString() + "/gone/master.mdb");
         },
         "does not exist"},
        {"missing file", [](TempDb& db, std::string&) { fs::remove(db.path()); }, recreate,
         "the file does not exist"},
        {"not a database",
         [](TempDb& db, std::string&) {
             fs::remove(db.path());
             writeFile(db.path(), std::string(8192, 'x'));
         },
         recreate, "the file is not a database"},
        {"other tables",
         [](TempDb& db, std::string&) {
             fs::remove(db.path());
             sqlite3* made = nullptr;
             sqlite3_open(db.path().c_str(), &made);
             sqlite3_exec(made, "CREATE TABLE other(x)", nullptr, nullptr, nullptr);
             sqlite3_close(made);
         },
         recreate, "not a database of this application"},
        {"a field missing",
         [](TempDb& db, std::string&) { db.exec("DROP TABLE data; CREATE TABLE data(No_Pengiriman)"); },
         recreate, "not a database of this application"},
        {"damaged",
         [&](TempDb& db, std::string&) {
             // A copy of the good file is kept first, so mend can copy it back over the damaged
             // one.
             backup = db.path() + ".good";
             fs::copy_file(db.path(), backup);
             writeFile(db.path(), std::string(4096, '\xff'), 4096);  // the root page of data
         },
         [&](TempDb& db) { fs::copy_file(backup, db.path(), fs::copy_options::overwrite_existing); },
         "the file is damaged"},
        {"locked",
         [&](TempDb& db, std::string&) {
             locker = std::make_unique<RawDb>(db.path());
             // EXCLUSIVE locking mode plus BEGIN EXCLUSIVE keeps the lock held, so the store
             // cannot even read the file.
             ASSERT_EQ(locker->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"), SQLITE_OK);
         },
         [&](TempDb&) { locker.reset(); }, "locked by another program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDb db;
        db.addShipment("1000001");
        std::string folder = db.folder().toStdString();
        c.breakIt(db, folder);
        // The store is built on the possibly broken folder without error; the failure is expected
        // from the first rscmdData call.
        store::DeMasterData de(folder);
        // Short waits keep the locked case to a fraction of a second.
        de.setTimeouts({200, 200});
        const std::string msg = messageOf([&] { de.rscmdData(); });
        // For the missing folder this is the ".../gone" path that breakIt substituted.
        EXPECT_TRUE(contains(msg, folder)) << msg;
        EXPECT_TRUE(contains(msg, c.cause)) << msg;
        c.mend(db);
        Recordset* rs = nullptr;
        // The same store object is asked again: a failed opening must not be kept, and this call
        // must open anew.
        ASSERT_NO_THROW(rs = &de.rscmdData()) << "the next use opens again";
        EXPECT_EQ(rs->rowCount(), std::string(c.name) == "missing folder" ? 0u : 1u);
        fs::remove(db.path() + ".good");
    }
}

// ---- writes

class WriteFaults : public ::testing::Test {
protected:
    // The shim is installed before this fixture's recordset, or any connection in the test body,
    // opens a file.
    void SetUp() override {
        installShim();
        db.addShipment("1000001", "2026-01-02", {{1, "old"}});
        de.setTimeouts({200, 200});
        rs = &de.rscmdData();
    }
    Rows file() const { return db.query("SELECT rowid, No_Pengiriman, No_Loket FROM data"); }
    void integrityOk() const { EXPECT_EQ(db.query("PRAGMA integrity_check"), (Rows{{"ok"}})); }
    TempDb db;
    // Declared after db because members are built in declaration order, and this initializer reads
    // db's folder.
    store::DeMasterData de{db.folder().toStdString()};
    Recordset* rs = nullptr;
};

struct WriteCase {
    const char* name;
    // Leaves a change pending, or nothing for a delete.
    std::function<void(Recordset&)> setUp;  // leaves something to write
    // The call that must write: Update for an edit, a move for a new row, Delete for the current
    // row.
    std::function<void(Recordset&)> write;
    // The pending state required after the write fails.
    Recordset::Pending pendingAfterFailure;
    // The table's rows, as rowid, number and No_Loket, after the retry succeeds.
    Rows afterSuccess;
};

std::vector<WriteCase> writeCases() {
    return {
        {"edit", [](Recordset& r) { r.SetField(1, dataaccess::text("new")); }, [](Recordset& r) { r.Update(); },
         Recordset::Pending::Edit, {{"1", "1000001", "new"}}},
        {"new row",
         [](Recordset& r) {
             r.AddNew();
             // A new row is saved when the recordset moves off it. So MoveFirst is the write, and
             // a failure must leave the row still NewRow.
             r.SetField(0, dataaccess::text("1000002"));
         },
         [](Recordset& r) { r.MoveFirst(); }, Recordset::Pending::NewRow,
         {{"1", "1000001", "old"}, {"2", "1000002", "<null>"}}},
        {"delete", [](Recordset&) {}, [](Recordset& r) { r.Delete(); }, Recordset::Pending::None, {}},
    };
}

// Each case gets its own file and connection, so one case's successful retry cannot alter the next
// case's starting rows.
TEST_F(WriteFaults, LockedPastTheTimeOut) {
    for (const auto& c : writeCases()) {
        SCOPED_TRACE(c.name);
        TempDb fresh;
        fresh.addShipment("1000001", "2026-01-02", {{1, "old"}});
        store::DeMasterData conn(fresh.folder().toStdString());
        conn.setTimeouts({200, 200});
        Recordset& r = conn.rscmdData();
        c.setUp(r);
        // The current row before the failing write; a failure must leave it unchanged.
        const auto place = r.position();
        {
            RawDb other(fresh.path());
            // BEGIN IMMEDIATE takes the write lock but still lets others read, so only the store's
            // write has to wait. It gives up after 200 ms, and the message names that wait.
            ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
            const std::string msg = messageOf([&] { c.write(r); });
            EXPECT_TRUE(contains(msg, "locked by another program")) << msg;
            EXPECT_TRUE(contains(msg, "200 ms")) << msg;
            EXPECT_TRUE(contains(msg, fresh.path())) << msg;
            EXPECT_EQ(r.pending(), c.pendingAfterFailure);
            EXPECT_EQ(r.position(), place);
            // Releasing the lock before the checks lets the retry after the block go through with
            // the change still pending.
            other.exec("ROLLBACK");
        }
        EXPECT_EQ(fresh.query("SELECT rowid, No_Pengiriman, No_Loket FROM data"),
                  (Rows{{"1", "1000001", "old"}}));
        c.write(r);
        EXPECT_EQ(fresh.query("SELECT rowid, No_Pengiriman, No_Loket FROM data"), c.afterSuccess);
    }
}

TEST_F(WriteFaults, DiskFull) {
    for (const auto& c : writeCases()) {
        SCOPED_TRACE(c.name);
        TempDb fresh;
        fresh.addShipment("1000001", "2026-01-02", {{1, "old"}});
        store::DeMasterData conn(fresh.folder().toStdString());
        Recordset& r = conn.rscmdData();
        c.setUp(r);
        const auto place = r.position();
        {
            // Only the write inside this scope meets the full disk; the retry at the end of the
            // loop runs after the flag is cleared.
            DiskFull full;
            const std::string msg = messageOf([&] { c.write(r); });
            EXPECT_TRUE(contains(msg, "the disk is full")) << msg;
            EXPECT_TRUE(contains(msg, fresh.path())) << msg;
        }
        EXPECT_EQ(r.pending(), c.pendingAfterFailure);
        EXPECT_EQ(r.position(), place);
        EXPECT_EQ(fresh.query("SELECT rowid, No_Pengiriman, No_Loket FROM data"),
                  (Rows{{"1", "1000001", "old"}}));
        c.write(r);
        EXPECT_EQ(fresh.query("SELECT rowid, No_Pengiriman, No_Loket FROM data"), c.afterSuccess);
        // The integrity check shows the refused write left no broken pages behind.
        EXPECT_EQ(fresh.query("PRAGMA integrity_check"), (Rows{{"ok"}}));
    }
}

TEST_F(WriteFaults, ReadOnlyFileAndLaterWritable) {
    const std::string folder = db.folder().toStdString();
    const std::string path = db.path();
    // The fixture's connection is closed before the permissions change, so only the clerk's
    // connection uses the file.
    de.close();
    chmod(path.c_str(), 0444);
    // Failures inside the lambda are gathered into a string and returned, and the test expects it
    // empty, instead of asserting inside the run.
    const std::string failures = runAsClerk(folder, [&]() -> std::string {
        std::string f;
        store::DeMasterData conn(folder);
        Recordset& r = conn.rscmdData();  // reading a read-only file works
        if (std::get<std::string>(r.Field(1)) != "old") f += "row not read; ";
        r.SetField(1, dataaccess::text("new"));
        const std::string msg = messageOf([&] { r.Update(); });
        if (!contains(msg, "read-only") || !contains(msg, path)) f += "message: " + msg + "; ";
        if (r.pending() != Recordset::Pending::Edit) f += "change not pending; ";
        // The journal files were made with the file's permissions.
        if (!contains(msg, path + "-wal")) f += "journal not named: " + msg + "; ";
        // Makes the file and both journal files writable again; the same recordset then retries
        // its still-pending edit.
        for (const char* suffix : {"", "-wal", "-shm"}) chmod((path + suffix).c_str(), 0644);
        const std::string again = messageOf([&] { r.Update(); });
        if (again != "<no failure>") f += "second write: " + again + "; ";
        return f;
    });
    EXPECT_EQ(failures, "");
    // The row now holds the edit written by the second Update.
    EXPECT_EQ(file(), (Rows{{"1", "1000001", "new"}}));
    integrityOk();
}

}  // namespace

namespace {

// The file taken away while the program runs: removed, another file or a
// folder put in its place. The use that finds it lets go of the old file in
// both connections at once, names every change not written, and leaves no
// rowid of the old file; the next use reads the file there afresh.
TEST(MovedFile, BothConnectionsLetGoTogetherNamingWhatWasNotWritten) {
    struct Case {
        const char* name;
        // Moves the original file to aside, so it can be put back later in the loop.
        std::function<void(TempDb&, const std::string& aside)> takeAway;
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"removed", [](TempDb& db, const std::string& aside) { fs::rename(db.path(), aside); },
         "was removed or renamed while the program ran"},
        {"replaced",
         [](TempDb& db, const std::string& aside) {
             fs::rename(db.path(), aside);
             const std::string other = db.folder().toStdString() + "/other.mdb";
             store::createDatabase(other);
             fs::rename(other, db.path());
         },
         "another file was put in its place"},
        {"a folder",
         [](TempDb& db, const std::string& aside) {
             fs::rename(db.path(), aside);
             fs::create_directory(db.path());
         },
         "a folder was put in its place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDb db;
        db.addShipment("1000001");
        db.addBag("1000001", "7");
        const std::string aside = db.folder().toStdString() + "/kept.mdb";
        // Both connections are held together. The pp8 edit below is left pending, without Update,
        // so it must be named when the data connection's write fails.
        store::Connections run(db.folder().toStdString());
        Recordset& bags = run.dePp8.rscmdPp8();
        bags.SetField(1, dataaccess::text("8"));
        Recordset& rs = run.deMasterData.rscmdData();
        c.takeAway(db, aside);

        rs.AddNew();
        rs.SetField(0, dataaccess::text("1000002"));
        const std::string msg = messageOf([&] { rs.Update(); });
        EXPECT_TRUE(contains(msg, c.cause)) << msg;
        // Only the replaced case may say "another file"; the removed and folder cases are checked
        // not to.
        EXPECT_EQ(contains(msg, "another file"), std::string(c.name) == "replaced") << msg;
        EXPECT_TRUE(contains(msg, db.path())) << msg;
        EXPECT_TRUE(contains(msg, "the new row No_Pengiriman \"1000002\" of table data")) << msg;
        EXPECT_TRUE(contains(msg, "the change to the row No_Pengiriman \"1000001\" of table pp8 (No_Kantung \"8\")"))
            << msg;
        // Both recordsets, not only the one that wrote, must be emptied and have nothing pending.
        for (Recordset* r : {&rs, &bags}) {
            EXPECT_EQ(r->pending(), Recordset::Pending::None);
            EXPECT_EQ(r->rowCount(), 0u);
            EXPECT_TRUE(r->Eof());
        }
        // Told once: the other connection's next use finds nothing more to say.
        fs::remove(db.path());
        fs::rename(aside, db.path());
        // The loss was reported once through the data connection; the pp8 connection's next use
        // must not raise it again.
        EXPECT_EQ(messageOf([&] { run.dePp8.rscmdPp8(); }), "<no failure>");
        EXPECT_TRUE(bags.Eof()) << "no row of a file put in place is current";
        bags.MoveFirst();
        // The pending "8" was dropped, so the row shows the "7" stored in the file.
        EXPECT_EQ(bags.Field(1), dataaccess::Value(dataaccess::text("7")));
        EXPECT_NO_THROW(run.deMasterData.rscmdData().AddNew());
        rs.SetField(0, dataaccess::text("1000003"));
        EXPECT_NO_THROW(rs.Update());
        // 1000002 was never written; only the row added after the file came back is stored.
        EXPECT_EQ(db.query("SELECT No_Pengiriman FROM data"), (Rows{{"1000001"}, {"1000003"}}));
    }
}

// Opening waits the connection time-out for a lock, each command after it
// the command time-out; each failure names the time-out it waited.
TEST(TimeOuts, OpeningWaitsTheConnectionTimeOutCommandsTheCommandTimeOut) {
    TempDb db;
    db.addShipment("1000001");
    store::DeMasterData de(db.folder().toStdString());
    // The first value is waited on when opening, the second on each later command.
    de.setTimeouts({300, 700});
    {
        RawDb locker(db.path());
        ASSERT_EQ(locker.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"), SQLITE_OK);
        const std::string msg = messageOf([&] { de.rscmdData(); });
        // The locker is released at the end of this block, so the next rscmdData call opens.
        EXPECT_TRUE(contains(msg, "stayed locked past the time-out of 300 ms")) << msg;
    }
    Recordset& rs = de.rscmdData();
    RawDb writer(db.path());
    // Only writes are blocked, so the Update below must wait the 700 ms command time-out.
    ASSERT_EQ(writer.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    rs.SetField(1, dataaccess::text("x"));
    const std::string msg = messageOf([&] { rs.Update(); });
    EXPECT_TRUE(contains(msg, "stayed locked past the time-out of 700 ms")) << msg;
    writer.exec("ROLLBACK");
}

// A database location whose folder name holds ";" and "=": the file in that
// folder is the one used, and no other file is made.
TEST(Location, FolderNameWithSemicolonAndEquals) {
    QTemporaryDir parent;
    // The folder name holds ";" and "=".
    const std::string folder = parent.path().toStdString() + "/loket;2=b";
    fs::create_directory(folder);
    store::createDatabase(folder + "/master.mdb");
    store::DeMasterData de(folder);
    Recordset& rs = de.rscmdData();
    rs.AddNew();
    rs.SetField(0, dataaccess::text("1000001"));
    rs.Update();
    // The listing is taken after closing, so it must show only the folder and master.mdb, with no
    // other file left anywhere under the parent.
    de.close();
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(parent.path().toStdString()))
        names.push_back(fs::relative(e.path(), parent.path().toStdString()).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"loket;2=b", "loket;2=b/master.mdb"}));
    // The next run over that folder reads the row back.
    store::DeMasterData again(folder);
    Recordset& back = again.rscmdData();
    ASSERT_EQ(back.rowCount(), 1u);
    EXPECT_EQ(back.Field(0), dataaccess::text("1000001"));
}

// The clerk may only read the folder and the file: the rows are read, a
// write names the read-only folder.
TEST(ReadOnlyFolder, RowsAreReadAndAWriteNamesTheFolder) {
    TempDb db;
    db.addShipment("1000001", "2026-01-02", {{1, "old"}});
    const std::string folder = db.folder().toStdString();
    // With the file 0444 and the folder 0555, reading is possible but no file can be made in the
    // folder.
    chmod(db.path().c_str(), 0444);
    chmod(folder.c_str(), 0555);
    const std::string failures = runAsClerk(folder, [&]() -> std::string {
        std::string f;
        store::DeMasterData conn(folder);
        // Catches failures from opening or reading as well, so they end up in the returned text
        // instead of escaping the run.
        try {
            Recordset& r = conn.rscmdData();
            if (r.Field(1) != dataaccess::Value(std::string("old"))) f += "row not read; ";
            r.SetField(1, dataaccess::text("new"));
            const std::string msg = messageOf([&] { r.Update(); });
            if (!contains(msg, "the folder " + folder + " is read-only")) f += "message: " + msg + "; ";
        } catch (const dataaccess::Error& e) {
            f += e.what();
        }
        return f;
    });
    // Makes the folder writable again once the clerk run is over.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(failures, "");
}

}  // namespace
