// Figures of the shipment store on a register of a million shipments, each
// beside the same work done by raw SQLite in the same run.
//
//   bench_store [rows] [folder]     (default 1000000 rows, a temporary folder)
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "register/store/store.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// SQLITE_DONE and SQLITE_ROW pass as success, so step results can be checked too; any other code
// throws with the connection's message, caught in main.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void exec(sqlite3* db, const std::string& sql) {
    check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, sql.c_str());
}

sqlite3* openRaw(const std::string& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    // A 30 s busy timeout makes raw connections wait for locks held by another connection to the
    // same file instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 30000);
    // With synchronous FULL each raw COMMIT in the save benchmark is synced to disk.
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
    return db;
}

// The second field of /proc/self/statm is resident pages; 25600 pages of 4096 bytes give 100 MB.
// An unreadable file yields 0.
double rssMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // For an even count this takes the upper middle value, so {1, 2, 3, 4} gives 3; an empty
    // vector gives 0.
    return v.empty() ? 0 : v[v.size() / 2];
}

// Generated numbers run from 1000000 upward, so the save numbers from 9000000 do not meet them
// while rows stays at or below 8,000,000.
std::string number(int i) { return std::to_string(1000000 + i); }  // 7 digits

void generate(const std::string& path, int rows) {
    store::createDatabase(path);
    sqlite3* db = openRaw(path);
    // Overrides openRaw's FULL syncing for the bulk load only.
    exec(db, "PRAGMA synchronous=OFF; PRAGMA cache_size=-262144");
    // Indexes are built after the rows: much faster than row by row.
    std::vector<std::string> indexes;
    sqlite3_stmt* st = nullptr;
    // The CREATE INDEX statements are saved before the drop so the same definitions are rebuilt
    // after the load.
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type='index'", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    exec(db, "DROP INDEX data_No_Pengiriman; DROP INDEX data_Tgl_Terima; DROP INDEX pp8_No_Pengiriman");

    std::vector<int> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(7);
    // Shipment numbers are shuffled with seed 7, so number order does not follow rowid order and
    // lookups by number jump around the table.
    std::shuffle(order.begin(), order.end(), random);
    static const char* cities[] = {"Wetankarsa", "Surabaya", "Malang", "Kediri", "Madiun", "Jember"};
    static const char* kinds[] = {"Biasa", "Kilat", "Express"};

    exec(db, "BEGIN");
    sqlite3_stmt* data = nullptr;
    sqlite3_stmt* bag = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO data VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &data, nullptr), db, "prepare");
    check(sqlite3_prepare_v2(db, "INSERT INTO pp8 VALUES(?,?)", -1, &bag, nullptr), db, "prepare");
    char date[32];
    for (int i = 0; i < rows; ++i) {
        const std::string no = number(order[static_cast<std::size_t>(i)]);
        // Two years of counter days, entered day by day.
        const int day = static_cast<int>(static_cast<long long>(i) * 24 * 28 / rows);
        // Months of 28 days, 12 to a year: day 400 gives 2025-03-09.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2024 + day / (12 * 28), 1 + day / 28 % 12,
                      1 + day % 28);
        const std::string fields[19] = {
            no, std::to_string(1 + i % 4), "Wetankarsa", cities[i % 6], date,
            "Pengirim " + std::to_string(i), "Jl. Merdeka No. " + std::to_string(i % 300), "6" + std::to_string(1000 + i % 8999),
            cities[(i + 1) % 6], "0812" + std::to_string(3000000 + i), "Penerima " + std::to_string(i),
            "Jl. Diponegoro No. " + std::to_string(i % 200), "6" + std::to_string(2000 + i % 7999), cities[(i + 2) % 6],
            "0813" + std::to_string(4000000 + i), kinds[i % 3], std::to_string(1 + i % 20),
            std::to_string(5000 + (i % 20) * 2500), "K" + std::to_string(i % 900)};
        for (int f = 0; f < 19; ++f) sqlite3_bind_text(data, f + 1, fields[f].c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(data), db, "insert data");
        sqlite3_reset(data);
        sqlite3_bind_text(bag, 1, no.c_str(), -1, SQLITE_TRANSIENT);
        // The pp8 row reuses field 18, so every shipment has exactly one bag row.
        sqlite3_bind_text(bag, 2, fields[18].c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(bag), db, "insert pp8");
        sqlite3_reset(bag);
    }
    sqlite3_finalize(data);
    sqlite3_finalize(bag);
    exec(db, "COMMIT");
    // Rebuilds the indexes from the statements saved before the load.
    for (const auto& sql : indexes) exec(db, sql);
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
}

// Raw reading: the rowids of the table, then rows by rowid.
struct RawReader {
    sqlite3* db;
    sqlite3_stmt* row = nullptr;
    // The rowid statement is prepared once and reused by every read.
    explicit RawReader(const std::string& path) : db(openRaw(path)) {
        check(sqlite3_prepare_v2(db, "SELECT * FROM data WHERE rowid=?", -1, &row, nullptr), db, "prepare");
    }
    ~RawReader() {
        sqlite3_finalize(row);
        sqlite3_close(db);
    }
    // Returns the total length of the 19 text values of the row, or 0 when no row has that rowid;
    // the reset lets the statement be bound again.
    std::size_t read(sqlite3_int64 rowid) {
        sqlite3_bind_int64(row, 1, rowid);
        std::size_t bytes = 0;
        if (sqlite3_step(row) == SQLITE_ROW)
            for (int f = 0; f < 19; ++f) {
                const unsigned char* t = sqlite3_column_text(row, f);
                bytes += std::string(t ? reinterpret_cast<const char*>(t) : "").size();
            }
        sqlite3_reset(row);
        return bytes;
    }
};

// Printed modulo 10 at the end, so every counted read has a visible effect.
std::size_t sink = 0;  // keeps the reads from being optimised away

// Strings count by their length, any other value as 1.
std::size_t use(const dataaccess::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return s->size();
    return 1;
}

void line(const char* what, double store, double raw, const char* target) {
    // The ratio is store over raw, shown as 0 when the raw time is 0.
    std::printf("%-34s store %9.3f ms   raw %9.3f ms   ratio %5.2f   (%s)\n", what, store, raw,
                raw > 0 ? store / raw : 0.0, target);
}

}  // namespace

// In a fresh process, so that memory freed by the generation or the raw runs
// does not hide what the opening adds.
int rssChild(const std::string& folder) {
    const double before = rssMb();
    store::DeMasterData de(folder);
    dataaccess::Recordset& rs = de.rscmdData();
    for (std::size_t i = 0; i < 50 && i < rs.rowCount(); ++i)
        for (int f = 0; f < 19; ++f) sink += use(rs.valueAt(i, f));
    std::printf("%.1f\n", rssMb() - before);
    return 0;
}

double rssAddedByOpening(const std::string& folder) {
    // Starts this same executable through /proc/self/exe in its --rss-child mode, passing the
    // folder in single quotes for the shell.
    const std::string cmd = fs::read_symlink("/proc/self/exe").string() + " --rss-child '" + folder + "'";
    FILE* p = popen(cmd.c_str(), "r");
    double mb = -1;
    if (p) {
        if (std::fscanf(p, "%lf", &mb) != 1) mb = -1;
        pclose(p);
    }
    // -1 when the child could not be started or printed no number.
    return mb;
}

int main(int argc, char** argv) {
    // The child mode is checked before anything else, so a child never generates or benchmarks.
    if (argc == 3 && std::string(argv[1]) == "--rss-child") return rssChild(argv[2]);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    fs::path folder;
    bool temporary = argc <= 2;
    if (temporary) {
        char tmpl[] = "/tmp/bench_store-XXXXXX";
        if (!mkdtemp(tmpl)) return 1;
        folder = tmpl;
    } else {
        folder = argv[2];
        fs::create_directories(folder);
    }
    const std::string path = (folder / "master.mdb").string();
    try {
        auto t = Clock::now();
        if (!fs::exists(path)) generate(path, rows);
        std::printf("master.mdb: %d data rows and %d pp8 rows, %.0f MB, made in %.1f s\n\n", rows, rows,
                    static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0), msSince(t) / 1000.0);

        // ---- opening rscmdData and reading its first 50 rows
        std::vector<double> rawOpen, storeOpen;
        // Measured before the timed loop, in its own process.
        const double rssAdded = rssAddedByOpening(folder.string());
        // Five rounds, each timing the store and then raw SQLite; the inner braces close the store
        // before the raw reader opens.
        for (int rep = 0; rep < 5; ++rep) {
            {
                t = Clock::now();
                store::DeMasterData de(folder.string());
                dataaccess::Recordset& rs = de.rscmdData();
                for (std::size_t i = 0; i < 50 && i < rs.rowCount(); ++i)
                    for (int f = 0; f < 19; ++f) sink += use(rs.valueAt(i, f));
                storeOpen.push_back(msSince(t));
            }
            // The raw opening includes reading every rowid of the table, its counterpart of the
            // store opening.
            t = Clock::now();
            {
                RawReader raw(path);
                std::vector<sqlite3_int64> ids;
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(raw.db, "SELECT rowid FROM data", -1, &st, nullptr);
                while (sqlite3_step(st) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st, 0));
                sqlite3_finalize(st);
                for (std::size_t i = 0; i < 50 && i < ids.size(); ++i) sink += raw.read(ids[i]);
            }
            rawOpen.push_back(msSince(t));
        }
        line("open rscmdData + first 50 rows", median(storeOpen), median(rawOpen), "target <= 1.5");
        std::printf("%-34s %.1f MB added resident memory (target <= 64 MB)\n", "", rssAdded);

        // One store connection serves the lookup, save and grid benchmarks, so the rows saved
        // below are present when grid pages are read.
        store::DeMasterData de(folder.string());
        dataaccess::Recordset& rs = de.rscmdData();
        std::mt19937 random(11);
        // Only numbers the generator made, so every lookup finds its shipment.
        std::uniform_int_distribution<int> anyNumber(0, rows - 1);

        // ---- a lookup: move first, find, end test, fields 1 to 17
        {
            RawReader raw(path);
            sqlite3_stmt* byNumber = nullptr;
            sqlite3_prepare_v2(raw.db, "SELECT * FROM data WHERE No_Pengiriman=?", -1, &byNumber, nullptr);
            std::vector<double> storeT, rawT;
            for (int rep = 0; rep < 2000; ++rep) {
                const std::string no = number(anyNumber(random));
                t = Clock::now();
                // Raw reads all 19 columns; the store reads fields 1 to 17 after positioning with
                // MoveFirst and Find.
                sqlite3_bind_text(byNumber, 1, no.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(byNumber) == SQLITE_ROW)
                    for (int f = 0; f < 19; ++f) {
                        const unsigned char* s = sqlite3_column_text(byNumber, f);
                        sink += std::string(s ? reinterpret_cast<const char*>(s) : "").size();
                    }
                sqlite3_reset(byNumber);
                rawT.push_back(msSince(t));

                t = Clock::now();
                rs.MoveFirst();
                rs.Find("No_Pengiriman='" + no + "'");
                if (!rs.Eof())
                    for (int f = 1; f <= 17; ++f) sink += use(rs.Field(f));
                storeT.push_back(msSince(t));
            }
            sqlite3_finalize(byNumber);
            line("lookup (median)", median(storeT), median(rawT), "target <= 3, median < 1 ms");
        }

        // ---- a save: add new, 18 field writes, update
        {
            sqlite3* raw = openRaw(path);
            sqlite3_stmt* ins = nullptr;
            sqlite3_prepare_v2(raw, "INSERT INTO data VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
            std::vector<double> storeT, rawT;
            for (int rep = 0; rep < 60; ++rep) {
                const std::string no = std::to_string(9000000 + rep);
                t = Clock::now();
                // Each raw save is its own IMMEDIATE transaction; only 18 parameters are bound, so
                // the 19th column is stored as NULL.
                exec(raw, "BEGIN IMMEDIATE");
                for (int f = 0; f < 18; ++f)
                    sqlite3_bind_text(ins, f + 1, f == 4 ? "2026-01-02" : no.c_str(), -1, SQLITE_TRANSIENT);
                check(sqlite3_step(ins), raw, "insert");
                sqlite3_reset(ins);
                exec(raw, "COMMIT");
                rawT.push_back(msSince(t));

                t = Clock::now();
                rs.AddNew();
                for (int f = 0; f < 18; ++f)
                    rs.SetField(f, f == 4 ? dataaccess::Value(dataaccess::Date{2026, 1, 2}) : dataaccess::text(no));
                rs.Update();
                storeT.push_back(msSince(t));
            }
            sqlite3_finalize(ins);
            sqlite3_close(raw);
            line("save (median)", median(storeT), median(rawT), "target <= 1.5");
        }

        // ---- one grid page: 50 rows of 19 columns at a random place
        {
            RawReader raw(path);
            std::vector<sqlite3_int64> ids;
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw.db, "SELECT rowid FROM data ORDER BY rowid", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st, 0));
            sqlite3_finalize(st);
            // Limits the start so that a page of 50 rows ending at rowCount() - 1 stays inside the
            // store's rows.
            std::uniform_int_distribution<std::size_t> anyPlace(0, rs.rowCount() - 51);
            std::vector<double> storeT, rawT;
            for (int rep = 0; rep < 300; ++rep) {
                const std::size_t at = anyPlace(random);
                t = Clock::now();
                // The index is clamped to the last rowid read, so r never reaches past ids.
                for (std::size_t r = at; r < at + 50; ++r) sink += raw.read(ids[std::min(r, ids.size() - 1)]);
                rawT.push_back(msSince(t));
                t = Clock::now();
                for (std::size_t r = at; r < at + 50; ++r)
                    for (int f = 0; f < 19; ++f) sink += use(rs.valueAt(r, f));
                storeT.push_back(msSince(t));
            }
            line("grid page 50x19 (median)", median(storeT), median(rawT), "target < 2 ms");
            // Besides the median, the slowest store page, checked against the same 2 ms figure.
            std::printf("%-34s slowest %.3f ms\n", "", *std::max_element(storeT.begin(), storeT.end()));
        }
        de.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_store: %s\n", e.what());
        // The temporary folder is removed on failure too; a given folder is kept.
        if (temporary) fs::remove_all(folder);
        return 1;
    }
    if (temporary) fs::remove_all(folder);
    std::printf("\n(%zu)\n", sink % 10);
    return 0;
}
