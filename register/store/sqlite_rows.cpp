// Opening a table and reading its rows by rowid, through a small cache.
#include <cctype>

#include "register/store/sqlite_table.h"

namespace store {

namespace {
// Folds ASCII letters to lower case. The cast to unsigned char keeps std::tolower defined for
// bytes above 127. It serves the journal_mode answer and the declared column types, both of which
// may come in any case.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

TableFile::TableFile(std::string table, std::vector<std::string> fields, std::string path)
    : table_(std::move(table)),
      fields_(std::move(fields)),
      db_(path, sqlite::Db::Access::ReadWrite, "Cannot open the shipment database " + path) {}

// The cached UPDATEs are cleared with the others. findField_ goes back to -1, so the next
// findRowids prepares its statement again instead of trusting a freed one.
void TableFile::dropStatements() noexcept {
    selectRow_ = {};
    insert_ = {};
    delete_ = {};
    find_ = {};
    findField_ = -1;
    updates_.clear();
}

// Statements are dropped before the handle closes, so none outlives the connection it was prepared
// on. The cache is emptied too, so rows read over the old handle are read again once the file is
// reopened.
void TableFile::close() noexcept {
    dropStatements();
    db_.close();
    forgetAll();
}

void TableFile::ensureOpen() {
    if (!db_.isOpen()) open();
}

// Closing first means a reopening starts with no statements and no cached rows left from the
// earlier handle.
void TableFile::open() {
    close();
    db_.open({table_});
    try {
        readShape();
        // WAL keeps readers and the writer apart; FULL makes each commit durable.
        db_.exec("PRAGMA synchronous=FULL", openWhat());
        // The mode is read first and changed only when it is not already WAL. The lower-casing
        // accepts "WAL" in any case, and a read-only handle is never asked to switch.
        const dataaccess::Value mode = db_.scalar("PRAGMA journal_mode", openWhat());
        const auto* text = std::get_if<std::string>(&mode);
        if ((!text || lower(*text) != "wal") && !db_.readOnly()) db_.exec("PRAGMA journal_mode=WAL", openWhat());

        // One identifier and one ? per field, in field order: fields a,b,c give cols a,b,c (each
        // quoted by ident) and marks ?,?,?.
        std::string cols, marks;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            cols += (i ? "," : "") + sqlite::ident(fields_[i]);
            marks += i ? ",?" : "?";
        }
        insert_ = db_.prepare("INSERT INTO " + sqlite::ident(table_) + "(" + cols + ") VALUES(" + marks + ")",
                              openWhat());
        // After the rowid come holdsAsRead(0)'s two parameters, the type name and the value of
        // field 0 as read. remove binds them at 2 and 3.
        delete_ = db_.prepare("DELETE FROM " + sqlite::ident(table_) + " WHERE rowid=? AND " + holdsAsRead(0),
                              openWhat());
    } catch (...) {
        close();
        throw;
    }
}

void TableFile::readShape() {
    const std::string notOurs = openWhat() + ": it is not a database of this application";
    if (fields_.empty()) {
        sqlite::Statement st = db_.prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid", openWhat());
        sqlite3_bind_text(st.get(), 1, table_.c_str(), -1, SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            fields_.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
        if (rc != SQLITE_DONE) db_.fail(openWhat(), rc);
    }
    if (fields_.size() > kMaxFields)
        throw dataaccess::Error(notOurs + " (table " + table_ + " has more than " + std::to_string(kMaxFields) +
                          " fields).");

    std::string cols;
    for (std::size_t i = 0; i < fields_.size(); ++i) cols += (i ? "," : "") + sqlite::ident(fields_[i]);
    // The statement is prepared directly, not through db_.prepare, so that SQLITE_ERROR, the
    // answer for an unknown column, can be reported as a foreign file. Wrapping st at once
    // finalises it on either throw.
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT " + cols + " FROM " + sqlite::ident(table_) + " WHERE rowid=?";
    const int rc = sqlite3_prepare_v3(db_.handle(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    sqlite::Statement select(st);
    if (rc == SQLITE_ERROR)
        throw dataaccess::Error(notOurs + " (table " + table_ + " lacks a field: " + sqlite3_errmsg(db_.handle()) + ").");
    if (rc != SQLITE_OK) db_.fail(openWhat(), rc);
    // A field counts as a date when its declared type contains "date" in any case, so DATETIME
    // counts. A column with no declared type gives null and does not.
    dateField_.assign(fields_.size(), false);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const char* type = sqlite3_column_decltype(st, static_cast<int>(i));
        dateField_[i] = type && lower(type).find("date") != std::string::npos;
    }
    // selectRow_ is set only once every check has passed.
    selectRow_ = std::move(select);
}

std::vector<std::int64_t> TableFile::readRowids() {
    ensureOpen();
    std::vector<std::int64_t> ids;
    // The largest rowid bounds the count: one allocation, filled in place.
    const dataaccess::Value most = db_.scalar("SELECT max(rowid) FROM " + sqlite::ident(table_), openWhat());
    // An empty table gives a NULL maximum and no reservation. So does a maximum of 2^26 or more,
    // which keeps the reservation below 2^26 entries. Rowids may have gaps, so a maximum of 1000
    // reserves 1000 even if only 10 rows exist.
    if (const auto* n = std::get_if<std::int64_t>(&most); n && *n > 0 && *n < (std::int64_t{1} << 26))
        ids.reserve(static_cast<std::size_t>(*n));
    // Without ORDER BY the engine reads the smallest covering index instead
    // of every page of the table.
    sqlite::Statement st = db_.prepare("SELECT rowid FROM " + sqlite::ident(table_), openWhat());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st.get(), 0));
    if (rc != SQLITE_DONE) db_.fail(openWhat(), rc);
    return ids;
}

// ---- the row cache

void TableFile::forgetAll() {
    for (auto& slot : cache_) slot.used = false;
}

void TableFile::forget(std::int64_t rowid) {
    // The cache is direct-mapped on the low 8 bits of the rowid, so rowids 1 and 257 share slot 1.
    // A slot is cleared only when it holds this rowid, so forgetting 257 keeps a cached row 1.
    CacheSlot& slot = cache_[static_cast<std::uint64_t>(rowid) & (kCacheSlots - 1)];
    if (slot.rowid == rowid) slot.used = false;
}

const TableFile::Row& TableFile::row(std::int64_t rowid) {
    const CacheSlot& slot = cache_[static_cast<std::uint64_t>(rowid) & (kCacheSlots - 1)];
    // A miss reads the row and overwrites whatever rowid shared the slot.
    if (slot.used && slot.rowid == rowid) return slot.values;
    return reread(rowid);
}

const TableFile::Row& TableFile::reread(std::int64_t rowid) { return remember(rowid, readRow(rowid)); }

// The returned reference points into the slot. It holds these values only until another rowid of
// the same slot is remembered.
const TableFile::Row& TableFile::remember(std::int64_t rowid, Row values) {
    CacheSlot& slot = cache_[static_cast<std::uint64_t>(rowid) & (kCacheSlots - 1)];
    slot.rowid = rowid;
    slot.used = true;
    slot.values = std::move(values);
    return slot.values;
}

TableFile::Row TableFile::readRow(std::int64_t rowid) {
    ensureOpen();
    sqlite3_stmt* st = selectRow_.get();
    // The guard resets the statement when it leaves scope, so it is not left mid-step between
    // calls.
    sqlite::ResetOnExit reset{st};
    sqlite3_bind_int64(st, 1, rowid);
    const int rc = sqlite3_step(st);
    // SQLITE_DONE, meaning no row has that rowid, leaves every value default-constructed. That is
    // the "no values" the header gives for a removed row.
    Row values(fields_.size());
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
            values[i] = sqlite::columnValue(st, i, dateField_[i]);
    } else if (rc != SQLITE_DONE) {
        // Only codes other than ROW and DONE go to db_.fail.
        db_.fail("Cannot read a row of " + tableWhat(), rc);
    }
    return values;
}

void TableFile::findRowids(int field, const std::string& value, std::int64_t from,
                           const std::function<bool(std::int64_t)>& visit) {
    ensureOpen();
    const std::string what = "Cannot search " + tableWhat();
    // One search statement is kept, for the last field searched. A search on another field
    // prepares it anew.
    if (findField_ != field) {
        // The old statement is dropped and findField_ cleared before preparing. If prepare throws,
        // no stale statement stays recorded as serving this field.
        find_ = {};
        findField_ = -1;
        find_ = db_.prepare("SELECT rowid FROM " + sqlite::ident(table_) + " WHERE " +
                                sqlite::ident(fields_[field]) + "=? AND rowid>=? ORDER BY rowid",
                            what);
        findField_ = field;
    }
    sqlite3_stmt* st = find_.get();
    sqlite::ResetOnExit reset{st};
    // The value's bytes are bound without a copy. Every step happens within this call.
    sqlite3_bind_text64(st, 1, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int64(st, 2, from);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (!visit(sqlite3_column_int64(st, 0))) return;
    if (rc != SQLITE_DONE) db_.fail(what, rc);
}

}  // namespace store
