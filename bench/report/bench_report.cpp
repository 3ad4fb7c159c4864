// Figures of the two reports for one busy day in a register of a million
// shipments: the rows of the day through the report connection beside a raw
// SQL join in the same run, then laying out and painting every page to PDF,
// and the preview of every page.
//
//   bench_report [rows] [day rows] [folder]   (default 1000000, 5000, a temporary folder)
//
// With a folder given, the database and the PDFs are kept there.
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QPrintPreviewWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/locale/locale.h"
#include "platform/report/paint.h"
#include "register/store/store.h"
#include "reports/deAntarPos.h"
#include "reports/layouts.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// kDay is the one day the whole report benchmark revolves around: generate puts exactly the marked
// shipments on it, rawJoin binds it in ISO form and the Filter criterion names it in short-date
// form, so changing it here keeps all three in step.
const dataaccess::Date kDay{2026, 3, 16};

// SQLITE_DONE and SQLITE_ROW count as success beside SQLITE_OK, so the results of sqlite3_step can
// pass through the same check; any other code becomes a runtime_error carrying the connection's
// last message, which main catches, prints and turns into exit code 1.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void exec(sqlite3* db, const std::string& sql) {
    check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, sql.c_str());
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

template <class F>
double bestOf(int runs, F&& f) {
    // Starting at 1e300 lets the first timing always replace it; with runs of zero the function
    // returns 1e300 unchanged.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t = Clock::now();
        f();
        best = std::min(best, msSince(t));
    }
    return best;
}

// rows shipments, dayRows of them (scattered through the table) received on
// kDay, the rest over two years; a bag row each, every tenth shipment two.
void generate(const std::string& path, int rows, int dayRows) {
    // The inserts below rely on the tables made here: data taking 19 values per row and pp8 taking
    // 2.
    store::createDatabase(path);
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    // WAL, no syncing and a negative cache_size, which SQLite reads as KiB, so -262144 asks for a
    // 256 MiB page cache for the bulk load.
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144");
    // The three indexes are dropped for the load and built again after the COMMIT; their names
    // must match those the database was created with, or exec throws.
    exec(db, "DROP INDEX data_No_Pengiriman; DROP INDEX data_Tgl_Terima; DROP INDEX pp8_No_Pengiriman");

    std::vector<char> onDay(static_cast<std::size_t>(rows), 0);
    // The first min(dayRows, rows) flags are set and then shuffled with seed 11, so the day's
    // shipments lie scattered through the table and every run builds the same database.
    std::fill(onDay.begin(), onDay.begin() + std::min(dayRows, rows), 1);
    std::mt19937 random(11);
    std::shuffle(onDay.begin(), onDay.end(), random);
    const QDate first(2025, 1, 1), day = regional::toQDate(kDay);

    static const char* cities[] = {"Wetankarsa", "Surabaya", "Malang", "Kediri", "Madiun", "Jember"};
    exec(db, "BEGIN");
    sqlite3_stmt* ins = nullptr;
    sqlite3_stmt* bag = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO data VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr),
          db, "prepare");
    check(sqlite3_prepare_v2(db, "INSERT INTO pp8 VALUES(?,?)", -1, &bag, nullptr), db, "prepare");
    for (int i = 0; i < rows; ++i) {
        const std::string no = std::to_string(1000000 + i);
        // A draw between 0 and 729 days after 2025-01-01; kDay is day 439, so a draw of 439 is
        // pushed to 2026-03-17, leaving only the flagged rows on the day.
        QDate d = first.addDays(static_cast<int>(random() % 730));
        if (d == day) d = d.addDays(1);
        if (onDay[static_cast<std::size_t>(i)]) d = day;
        const std::string date = d.toString(Qt::ISODate).toStdString();
        // Index 4 holds the ISO date that rawJoin compares with Tgl_Terima; index 18 is non-empty
        // only when i is a multiple of 7, the value rawJoin falls back to when a shipment's first
        // bag number is NULL.
        const std::string fields[19] = {no,
                                        std::to_string(i % 9 + 1),
                                        "Wetankarsa",
                                        cities[i % 6],
                                        date,
                                        "Pengirim " + std::to_string(i % 977),
                                        "Jl Asal " + std::to_string(i % 313),
                                        "45571",
                                        "Wetankarsa",
                                        "0265" + std::to_string(i % 10000),
                                        "Penerima " + std::to_string(i % 991),
                                        "Jl Tujuan " + std::to_string(i % 419) + " RT 02 RW 05",
                                        "6011" + std::to_string(i % 10),
                                        cities[(i + 3) % 6],
                                        "0812" + std::to_string(i % 100000),
                                        "Biasa",
                                        std::to_string(i % 30 + 1),
                                        std::to_string((i % 30 + 1) * 7500),
                                        i % 7 == 0 ? "Tunai" : ""};
        // SQLITE_TRANSIENT makes SQLite copy each string, since fields is destroyed at the end of
        // the iteration.
        for (int f = 0; f < 19; ++f)
            sqlite3_bind_text(ins, f + 1, fields[f].c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(ins), db, "insert data");
        sqlite3_reset(ins);
        // Shipments whose i is a multiple of 10 get two pp8 rows, all others one; multiples of 13
        // get a NULL bag number, so i = 130 yields two rows, both NULL.
        for (int b = 0; b < (i % 10 == 0 ? 2 : 1); ++b) {
            sqlite3_bind_text(bag, 1, no.c_str(), -1, SQLITE_TRANSIENT);
            if (i % 13 == 0)
                sqlite3_bind_null(bag, 2);
            else
                sqlite3_bind_text(bag, 2, ("KT" + std::to_string(i % 500)).c_str(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(bag), db, "insert pp8");
            sqlite3_reset(bag);
        }
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(bag);
    // All rows go in as one transaction; only then are the indexes rebuilt in one pass each.
    exec(db, "COMMIT");
    exec(db,
         "CREATE INDEX data_No_Pengiriman ON data(No_Pengiriman);"
         "CREATE INDEX data_Tgl_Terima ON data(Tgl_Terima);"
         "CREATE INDEX pp8_No_Pengiriman ON pp8(No_Pengiriman);");
    // The TRUNCATE checkpoint copies the WAL into the database file and empties it before the
    // timed runs open the file.
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
}

// The same rows by hand: the day's shipments joined to their bag rows,
// every value read into memory.
std::size_t rawJoin(sqlite3* db) {
    // Columns come back as 0 the shipment rowid, 1 to 19 the data fields, 20 No_Kantung and 21 the
    // pp8 rowid; ordering by d.rowid keeps each shipment's joined rows adjacent, which the
    // grouping below relies on.
    static const char* sql =
        "SELECT d.rowid, d.*, p.No_Kantung, p.rowid FROM data AS d LEFT JOIN pp8 AS p ON p.No_Pengiriman = d.No_Pengiriman"
        " WHERE d.Tgl_Terima = ? ORDER BY d.rowid, p.rowid";
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, "prepare join");
    const std::string day = kDay.iso();
    sqlite3_bind_text(st, 1, day.c_str(), -1, SQLITE_TRANSIENT);
    struct Row {
        sqlite3_int64 rowid;
        std::vector<std::string> fields;
        std::string kantung;
        std::size_t bags = 0;
    };
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const sqlite3_int64 id = sqlite3_column_int64(st, 0);
        // A new Row is started only when the rowid changes, so a shipment with two bag rows yields
        // one Row whose bags reaches 2.
        if (rows.empty() || rows.back().rowid != id) {
            Row r{id, {}, {}, 0};
            r.fields.reserve(19);
            for (int c = 1; c <= 19; ++c) {
                const auto* t = sqlite3_column_text(st, c);
                r.fields.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            // The first bag row's number, else the payment field.
            const auto* k = sqlite3_column_text(st, 20);
            r.kantung = k ? reinterpret_cast<const char*>(k) : r.fields[18];
            rows.push_back(std::move(r));
        }
        // The pp8 rowid is NULL only when the LEFT JOIN found no bag row, so a bag row whose
        // No_Kantung is NULL still counts.
        if (sqlite3_column_type(st, 21) != SQLITE_NULL) ++rows.back().bags;
    }
    check(rc, db, "step join");
    sqlite3_finalize(st);
    // The count of distinct shipments, which is dayRows on a freshly generated database and is set
    // beside rs.parentCount().
    return rows.size();
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, so the benchmark runs without a display unless the caller
    // chose a platform.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int dayRows = argc > 2 ? std::atoi(argv[2]) : 5000;
    const bool keep = argc > 3;
    // Without a folder argument a per-process temporary folder is used and removed at the end.
    const fs::path folder = keep ? fs::path(argv[3]) : fs::temp_directory_path() / ("bench_report_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string db = (folder / "master.mdb").string();

    try {
        // An existing master.mdb is reused as is, so the row arguments matter only when the file
        // is first made.
        if (!fs::exists(db)) {
            const auto t = Clock::now();
            generate(db, rows, dayRows);
            std::printf("generated %d shipments, %d on %s: %.1f s\n", rows, dayRows, kDay.iso().c_str(),
                        msSince(t) / 1000);
        }

        // The rows of the day.
        sqlite3* raw = nullptr;
        check(sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), raw, "open");
        std::size_t joined = 0;
        // The best of five full joins, each reading every value into memory.
        const double joinMs = bestOf(5, [&] { joined = rawJoin(raw); });
        sqlite3_close(raw);

        reports::DeAntarPos de(folder.string());
        auto t = Clock::now();
        // Only this single call is timed for the opening; the recordset it returns is reused for
        // filtering, layout and preview.
        reports::ReportRecordset& rs = de.rscmdData();
        const double openMs = msSince(t);
        const std::string criterion =
            store::Criterion("Tgl_Terima", regional::shortDateText(regional::toQDate(kDay)).toStdString());
        // The same recordset is filtered five times and stays filtered, so the layouts and
        // previews below see only the day's rows.
        const double filterMs = bestOf(5, [&] { rs.Filter(criterion); });
        std::printf("rows of the day: raw join %zu rows %.1f ms; deAntarPos Filter %zu rows %.1f ms"
                    " (%.2fx, target <= 2x); connection opened in %.1f ms\n",
                    joined, joinMs, rs.parentCount(), filterMs, filterMs / joinMs, openMs);

        // Laying out and painting every page of both layouts.
        double bothMs = 0;
        using Make = banded::Layout (*)();
        const std::pair<const char*, Make> layouts[] = {{"drAntarPos", reports::drAntarPosLayout},
                                                        {"drpp8", reports::drpp8Layout}};
        for (const auto& [name, make] : layouts) {
            const banded::Layout layout = make();
            const QString pdf = QString::fromStdString((folder / (std::string(name) + ".pdf")).string());
            std::vector<banded::Page> pages;
            // Each of the three runs replaces pages; the last result is what gets painted.
            const double layoutMs = bestOf(3, [&] { pages = banded::paginate(layout, rs); });
            // The same PDF path is written three times; the file size printed is that of the last
            // write.
            const double paintMs = bestOf(3, [&] { banded::writePdf(pages, pdf); });
            // bothMs adds the best layout and best paint figures of both layouts, compared against
            // the 2000 ms target.
            bothMs += layoutMs + paintMs;
            std::printf("%-10s %zu pages: laid out in %.1f ms, painted to PDF in %.1f ms (%.0f kB)\n", name,
                        pages.size(), layoutMs, paintMs, fs::file_size(pdf.toStdString()) / 1024.0);
        }
        std::printf("both layouts laid out and painted to PDF: %.1f ms (target < 2000 ms)\n", bothMs);

        // The preview as the clerk gets it: rows read, laid out, every page
        // drawn for the preview window.
        forms::AppContext ctx(QString::fromStdString(folder.string()));
        // ProvideReports runs on ctx before either show function receives it.
        reports::ProvideReports(ctx);
        for (auto show : {reports::ShowDrAntarPos, reports::ShowDrpp8}) {
            t = Clock::now();
            // Each preview is timed once, on the already filtered recordset.
            show(ctx, rs);
            std::printf("preview shown with every page in %.1f ms\n", msSince(t));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_report: %s\n", e.what());
        return 1;
    }
    // Only the temporary folder is removed; a folder given on the command line keeps the database
    // and PDFs.
    if (!keep) fs::remove_all(folder);
    return 0;
}
