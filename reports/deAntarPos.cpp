#include "reports/deAntarPos.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>

#include "platform/locale/locale.h"
#include "register/store/store.h"

namespace reports {

namespace {

constexpr int kTglTerima = 4;
constexpr const char* kKantung = "kantung";

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int fieldPosition(const std::string& name) {
    const auto& fields = store::dataFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i], name)) return static_cast<int>(i);
    return -1;
}

std::string trimmed(const std::string& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

struct ParsedCriterion {
    int field = -1;
    std::string value;
};

// Field='value', an apostrophe inside the value written twice.
ParsedCriterion parseCriterion(const std::string& criterion) {
    const auto malformed = [&] {
        return data::Error("The filter \"" + criterion + "\" is not of the form Field='value'.");
    };
    const auto eq = criterion.find('=');
    if (eq == std::string::npos) throw malformed();
    const std::string name = trimmed(criterion.substr(0, eq));
    const std::string quoted = trimmed(criterion.substr(eq + 1));
    if (name.empty() || quoted.size() < 2 || quoted.front() != '\'' || quoted.back() != '\'')
        throw malformed();
    ParsedCriterion c;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\'') {
            if (i + 2 < quoted.size() && quoted[i + 1] == '\'')
                ++i;
            else
                throw malformed();
        }
        c.value += quoted[i];
    }
    c.field = fieldPosition(name);
    if (c.field < 0)
        throw data::Error("The filter \"" + criterion + "\" names the field " + name +
                          ", which the shipments do not have.");
    return c;
}

data::Value columnValue(sqlite3_stmt* st, int col, bool isDate) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, col);
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        std::string s(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
        data::Date d;
        if (isDate && data::Date::fromIso(s, d)) return d;
        return s;
    }
    }
}

}  // namespace

std::string Criterion(const std::string& field, const std::string& value) {
    std::string c = field + "='";
    for (char ch : value) {
        c += ch;
        if (ch == '\'') c += '\'';
    }
    return c + "'";
}

// ---- rscmdData

ReportRecordset::~ReportRecordset() { detach(); }

void ReportRecordset::attach(sqlite3* db, std::string path) {
    detach();
    db_ = db;
    path_ = std::move(path);
}

void ReportRecordset::detach() noexcept {
    for (auto& [field, st] : statements_) sqlite3_finalize(st);
    statements_.clear();
    db_ = nullptr;
}

std::string ReportRecordset::querySql(int field) {
    // The parent rows of the shape with the bag number and the number of bag
    // rows of each; both subqueries go through the pp8 index, and an equality
    // on an indexed field gives rowid order without a sort.
    std::string sql = "SELECT d.rowid";
    for (const auto& f : store::dataFields()) sql += ", d.\"" + f + "\"";
    sql +=
        ", coalesce((SELECT p.No_Kantung FROM pp8 AS p WHERE p.No_Pengiriman = d.No_Pengiriman"
        " ORDER BY p.rowid LIMIT 1), d.Jns_Pembayaran, '')"
        ", (SELECT count(*) FROM pp8 AS p WHERE p.No_Pengiriman = d.No_Pengiriman)"
        " FROM data AS d WHERE d.\"" +
        store::dataFields().at(static_cast<std::size_t>(field)) + "\" = ?1 ORDER BY d.rowid";
    return sql;
}

data::Error ReportRecordset::readFailure(const std::string& cause) const {
    return data::Error("Cannot read the shipments of " + path_ + " for the reports: " + cause + ".");
}

sqlite3_stmt* ReportRecordset::statement(int field) {
    if (auto it = statements_.find(field); it != statements_.end()) return it->second;
    if (!db_) throw data::Error("The report connection is not open.");
    sqlite3_stmt* st = nullptr;
    const std::string sql = querySql(field);
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        throw readFailure(sqlite3_errmsg(db_));
    statements_[field] = st;
    return st;
}

void ReportRecordset::Filter(const std::string& criterion) {
    const ParsedCriterion c = parseCriterion(criterion);
    std::string value = c.value;
    if (c.field == kTglTerima) {
        const auto d = locale::shortDateFromText(QString::fromStdString(c.value));
        if (!d)
            throw data::Error("'" + c.value + "' is not a date in the form " +
                              locale::shortDateFormat().toStdString() + ".");
        value = locale::fromQDate(*d).iso();
    }

    sqlite3_stmt* st = statement(c.field);
    sqlite3_bind_text(st, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    std::vector<ReportRow> rows;
    const int nFields = static_cast<int>(store::dataFields().size());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ReportRow r;
        r.rowid = sqlite3_column_int64(st, 0);
        r.fields.reserve(static_cast<std::size_t>(nFields));
        for (int i = 0; i < nFields; ++i) r.fields.push_back(columnValue(st, i + 1, i == kTglTerima));
        r.kantung = columnValue(st, nFields + 1, false);
        r.children = static_cast<std::size_t>(sqlite3_column_int64(st, nFields + 2));
        rows.push_back(std::move(r));
    }
    const std::string failure = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    // No read is left open between events.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) throw readFailure(failure);
    filter_ = criterion;
    rows_ = std::move(rows);
}

data::Value ReportRecordset::value(std::size_t parent, const std::string& field) const {
    if (parent >= rows_.size()) return {};
    const ReportRow& r = rows_[parent];
    if (sameName(field, kKantung)) return r.kantung;
    const int pos = fieldPosition(field);
    return pos < 0 ? data::Value{} : r.fields[static_cast<std::size_t>(pos)];
}

std::size_t ReportRecordset::childCount(std::size_t parent) const {
    return parent < rows_.size() ? rows_[parent].children : 0;
}

// ---- deAntarPos

DeAntarPos::DeAntarPos(const std::string& databaseFolder) {
    connection1_.name = "Connection1";
    connection1_.connectionString =
        "PROVIDER=MSDataShape;DATA PROVIDER=MICROSOFT.JET.OLEDB.4.0;Data Source=" +
        (std::filesystem::path(databaseFolder) / "master.mdb").string() + ";Persist Security Info=False;";
    cmdData_.name = "cmdData";
    cmdData_.commandText = kCmdDataText;
}

DeAntarPos::~DeAntarPos() {
    rs_.detach();
    sqlite3_close(db_);
}

ReportRecordset& DeAntarPos::rscmdData() {
    if (!db_) open();
    return rs_;
}

void DeAntarPos::open() {
    namespace fs = std::filesystem;
    const std::string path = store::dataSourceOf(connection1_.connectionString);
    const std::string what = "Cannot open the shipment database " + path + " for the reports";
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        throw data::Error(what + ": the folder " + folder.string() + " does not exist.");
    if (!fs::exists(path, ec))
        throw data::Error(what + ": the file does not exist in the folder " + folder.string() + ".");
    if (fs::is_directory(path, ec)) throw data::Error(what + ": it is a folder, not a database file.");

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw data::Error(what + ": " + msg + ".");
    }
    sqlite3_busy_timeout(db, connection1_.commandTimeout * 1000);
    rs_.attach(db, path);
    try {
        // The command's query for the receipt date: proves the file holds
        // the shipment tables before the connection counts as open.
        rs_.statement(kTglTerima);
    } catch (...) {
        rs_.detach();
        sqlite3_close(db);
        throw;
    }
    db_ = db;
}

}  // namespace reports
