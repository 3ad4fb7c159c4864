#include "reports/deAntarPos.h"

#include <sqlite3.h>

#include "platform/locale/locale.h"
#include "register/store/sqlite_db.h"
#include "register/store/store.h"

namespace reports {

namespace {

constexpr const char* kKantung = "kantung";

int fieldPosition(const std::string& name) {
    const auto& fields = store::dataFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (dataaccess::sameName(fields[i], name)) return static_cast<int>(i);
    return -1;
}

// Opened with immutable=1: SQLite then keeps what it read and never looks
// at the file again.
bool readAsItStood(const store::sqlite::Db& db) {
    return sqlite3_uri_boolean(sqlite3_db_filename(db.handle(), "main"), "immutable", 0) != 0;
}

}  // namespace

// ---- rscmdData

struct ReportRecordset::Queries {
    std::map<int, store::sqlite::Statement> byField;
};

ReportRecordset::ReportRecordset() : queries_(std::make_unique<Queries>()) {}

ReportRecordset::~ReportRecordset() = default;

void ReportRecordset::attach(store::sqlite::Db* db) {
    detach();
    db_ = db;
}

void ReportRecordset::detach() noexcept {
    queries_->byField.clear();
    db_ = nullptr;
}

std::string ReportRecordset::querySql(int field) {
    // The parent rows of the shape with the bag number and the number of bag
    // rows of each; both subqueries go through the pp8 index, and an equality
    // on an indexed field gives rowid order without a sort.
    std::string columns;
    for (const auto& f : store::dataFields()) columns += (columns.empty() ? "d.\"" : ", d.\"") + f + "\"";
    std::string sql = "SELECT " + columns;
    sql +=
        ", coalesce((SELECT p.No_Kantung FROM pp8 AS p WHERE p.No_Pengiriman = d.No_Pengiriman"
        " ORDER BY p.rowid LIMIT 1), d.Jns_Pembayaran, '')"
        ", (SELECT count(*) FROM pp8 AS p WHERE p.No_Pengiriman = d.No_Pengiriman)"
        " FROM data AS d WHERE d.\"" +
        store::dataFields().at(static_cast<std::size_t>(field)) + "\" = ?1 ORDER BY d.rowid";
    return sql;
}

std::string ReportRecordset::readWhat() const {
    return "Cannot read the shipments of " + db_->path() + " for the reports";
}

sqlite3_stmt* ReportRecordset::statement(int field) {
    auto& byField = queries_->byField;
    if (auto it = byField.find(field); it != byField.end()) return it->second.get();
    if (!db_) throw dataaccess::Error("The report connection is not open.");
    return byField.emplace(field, db_->prepare(querySql(field), readWhat())).first->second.get();
}

void ReportRecordset::Filter(const std::string& criterion) {
    const store::sqlite::ParsedCriterion c = store::sqlite::parseCriterion(criterion, "filter");
    const int field = fieldPosition(c.field);
    if (field < 0)
        throw dataaccess::Error("The filter \"" + criterion + "\" names the field " + c.field +
                          ", which the shipments do not have.");
    std::string value = c.value;
    if (field == shipment::Tgl_Terima) {
        const auto d = regional::shortDateFromText(QString::fromStdString(c.value));
        if (!d)
            throw dataaccess::Error("'" + c.value + "' is not a date in the form " +
                              regional::shortDateFormat().toStdString() + ".");
        value = regional::fromQDate(*d).iso();
    }

    std::vector<ReportRow> rows;
    try {
        rows = read(field, value);
    } catch (const dataaccess::Error&) {
        // A damaged or locked file: the next report opens the file afresh
        // instead of reading what this handle kept of it.
        queries_->byField.clear();
        if (db_) db_->close();
        throw;
    }
    rows_ = std::move(rows);
}

std::vector<ReportRow> ReportRecordset::read(int field, const std::string& value) {
    sqlite3_stmt* st = statement(field);
    std::vector<ReportRow> rows;
    {
        // No read is left open between events.
        store::sqlite::ResetOnExit reset{st};
        sqlite3_bind_text(st, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        const int nFields = static_cast<int>(store::dataFields().size());
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ReportRow r;
            r.fields.reserve(static_cast<std::size_t>(nFields));
            for (int i = 0; i < nFields; ++i)
                r.fields.push_back(store::sqlite::columnValue(st, i, i == shipment::Tgl_Terima));
            r.kantung = store::sqlite::columnValue(st, nFields, false);
            r.children = static_cast<std::size_t>(sqlite3_column_int64(st, nFields + 1));
            rows.push_back(std::move(r));
        }
        if (rc != SQLITE_DONE) db_->fail(readWhat(), rc);
    }
    return rows;
}

dataaccess::Value ReportRecordset::value(std::size_t parent, const std::string& field) const {
    if (parent >= rows_.size()) return {};
    const ReportRow& r = rows_[parent];
    if (dataaccess::sameName(field, kKantung)) return r.kantung;
    const int pos = fieldPosition(field);
    return pos < 0 ? dataaccess::Value{} : r.fields[static_cast<std::size_t>(pos)];
}

std::size_t ReportRecordset::childCount(std::size_t parent) const {
    return parent < rows_.size() ? rows_[parent].children : 0;
}

// ---- deAntarPos

// Waits for a lock as the editing connections do: the connection time-out
// at opening, the command time-out for each query.
DeAntarPos::DeAntarPos(const std::string& databaseFolder)
    : db_(std::make_unique<store::sqlite::Db>(
          store::databaseFile(databaseFolder), store::sqlite::Db::Access::ReadOnly,
          "Cannot open the shipment database " + store::databaseFile(databaseFolder) + " for the reports")) {
    db_->onLetGo([this] {
        rs_.detach();
        return std::string();
    });
}

DeAntarPos::~DeAntarPos() { rs_.detach(); }

void DeAntarPos::setTimeouts(store::Timeouts t) { db_->setTimeouts(t); }

ReportRecordset& DeAntarPos::rscmdData() {
    // Rows of a file no longer at the database location would be a day that
    // is not the counter's: every connection lets go of it, and the next
    // "Cetak" opens the one there now. A file read as it stood (nothing
    // could be written beside it) is opened again too: it may have become
    // writable and hold shipments saved since.
    db_->followFile();
    if (db_->isOpen() && readAsItStood(*db_)) {
        rs_.detach();
        db_->close();
    }
    if (!db_->isOpen()) open();
    return rs_;
}

void DeAntarPos::open() {
    db_->open({"data", "pp8"});
    rs_.attach(db_.get());
    try {
        // The command's query for the receipt date: proves the file holds
        // the shipment tables with their fields before the connection counts
        // as open.
        rs_.statement(shipment::Tgl_Terima);
    } catch (...) {
        rs_.detach();
        db_->close();
        throw;
    }
}

}  // namespace reports
