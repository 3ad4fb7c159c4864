#include "register/store/sqlite_recordset.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <unistd.h>
#include <utility>

namespace store {

namespace {

// Leaves a statement ready for its next use, whatever happened, so that no
// read stays open between the clerk's actions.
struct ResetOnExit {
    sqlite3_stmt* st;
    ~ResetOnExit() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

std::string ident(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string timeoutText(int ms) {
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

// Rowids are unique and, after years of rows with few deleted, dense: a bit
// per possible rowid puts a million of them in order in a few milliseconds.
void sortRowids(std::vector<std::int64_t>& ids) {
    const auto [lo, hi] = std::minmax_element(ids.begin(), ids.end());
    const std::int64_t first = *lo;
    const auto span = static_cast<std::uint64_t>(*hi - first) + 1;
    if (span / 64 > ids.size()) {
        std::sort(ids.begin(), ids.end());
        return;
    }
    std::vector<std::uint64_t> bits((span + 63) / 64);
    for (std::int64_t id : ids) {
        const auto at = static_cast<std::uint64_t>(id - first);
        bits[at / 64] |= std::uint64_t{1} << (at % 64);
    }
    std::size_t n = 0;
    for (std::size_t w = 0; w < bits.size(); ++w)
        for (std::uint64_t word = bits[w]; word; word &= word - 1)
            ids[n++] = first + static_cast<std::int64_t>(w * 64 + static_cast<unsigned>(__builtin_ctzll(word)));
}

}  // namespace

SqliteRecordset::SqliteRecordset(std::string table, std::vector<std::string> fields,
                                 std::string path, int busyTimeoutMs)
    : table_(std::move(table)), fields_(std::move(fields)), path_(std::move(path)),
      busyTimeoutMs_(busyTimeoutMs) {}

SqliteRecordset::~SqliteRecordset() { closeHandle(); }

// ---- failure texts

std::string SqliteRecordset::openWhat() const {
    return "Cannot open the shipment database " + path_;
}

std::string SqliteRecordset::tableWhat() const { return "table " + table_ + " of " + path_; }

std::string SqliteRecordset::cause(int rc) const {
    const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the file is locked by another program and stayed locked past the time-out of " +
                   timeoutText(busyTimeoutMs_);
        case SQLITE_READONLY:
            return readOnlyCause();
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_CORRUPT:
            return "the file is damaged (" + detail + ")";
        case SQLITE_NOTADB:
            return "the file is not a database";
        case SQLITE_CANTOPEN:
            return "the file cannot be opened (" + detail + ")";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "access to the file is denied";
        case SQLITE_IOERR:
            return "the disk failed to read or write the file (" + detail + ")";
        case SQLITE_CONSTRAINT:
            return "the table refuses the value (" + detail + ")";
        case SQLITE_TOOBIG:
            return "a value is too large for the file";
        case SQLITE_NOMEM:
            return "there is not enough memory";
        default:
            return detail;
    }
}

std::string SqliteRecordset::readOnlyCause() const {
    // SQLite gives its journal files the permissions of the database: after
    // the file is made writable again they may still be read-only.
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty() && access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder.string() + " is read-only";
    std::string others;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string p = path_ + suffix;
        if (access(p.c_str(), F_OK) == 0 && access(p.c_str(), W_OK) != 0)
            others += (others.empty() ? "" : " and ") + p;
    }
    if (others.empty()) return "the file is read-only";
    return "the file is read-only (" + others + (others.find(" and ") == std::string::npos ? " is" : " are") +
           " read-only too)";
}

void SqliteRecordset::fail(const std::string& what, int rc) const {
    if ((rc & 0xff) == SQLITE_READONLY) readOnly_ = true;  // the next write opens afresh
    throw data::Error(what + ": " + cause(rc) + ".");
}

// ---- handle

sqlite3_stmt* SqliteRecordset::prepare(const std::string& sql, const std::string& what) const {
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(what, rc);
    }
    return st;
}

void SqliteRecordset::closeHandle() const noexcept {
    for (sqlite3_stmt** st : {&selectRow_, &insert_, &delete_, &begin_, &commit_, &find_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    for (auto& [mask, st] : updates_) sqlite3_finalize(st);
    updates_.clear();
    findField_ = -1;
    if (db_) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    readOnly_ = false;
}

void SqliteRecordset::openHandle() const {
    namespace fs = std::filesystem;
    closeHandle();
    if (path_.empty())
        throw data::Error("Cannot open the shipment database: the connection string names no file.");
    std::error_code ec;
    const fs::path file(path_);
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        throw data::Error(openWhat() + ": the folder " + folder.string() + " does not exist.");
    if (!fs::exists(file, ec))
        throw data::Error(openWhat() + ": the file does not exist in the folder " + folder.string() +
                          ".");
    if (fs::is_directory(file, ec))
        throw data::Error(openWhat() + ": it is a folder, not a database file.");

    // Read-write, never create: the file is made by the administration tool.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    try {
        if (rc != SQLITE_OK) fail(openWhat(), rc);
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
        // A misspelt field in double quotes must fail, not read as a text.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
        readSchema();

        // WAL keeps readers and the writer apart; FULL makes each commit durable.
        rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(openWhat(), rc);
        std::string mode;
        sqlite3_exec(
            db_, "PRAGMA journal_mode",
            [](void* out, int, char** v, char**) {
                if (v[0]) *static_cast<std::string*>(out) = lower(v[0]);
                return 0;
            },
            &mode, nullptr);
        if (mode != "wal" && !readOnly_) {
            rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) fail(openWhat(), rc);
        }

        std::string cols, marks;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            cols += (i ? "," : "") + ident(fields_[i]);
            marks += i ? ",?" : "?";
        }
        insert_ = prepare("INSERT INTO " + ident(table_) + "(" + cols + ") VALUES(" + marks + ")",
                          openWhat());
        delete_ = prepare("DELETE FROM " + ident(table_) + " WHERE rowid=?", openWhat());
        begin_ = prepare("BEGIN IMMEDIATE", openWhat());
        commit_ = prepare("COMMIT", openWhat());
    } catch (...) {
        closeHandle();
        throw;
    }
}

void SqliteRecordset::readSchema() const {
    const std::string notOurs = openWhat() + ": it is not a database of this application";
    sqlite3_stmt* st = prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?",
                               openWhat());
    sqlite3_bind_text(st, 1, table_.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    const bool present = rc == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) fail(openWhat(), rc);
    if (!present) throw data::Error(notOurs + " (it has no table " + table_ + ").");

    if (fields_.empty()) {
        st = prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid", openWhat());
        sqlite3_bind_text(st, 1, table_.c_str(), -1, SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            fields_.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) fail(openWhat(), rc);
    }
    if (fields_.size() > 32)
        throw data::Error(notOurs + " (table " + table_ + " has more than 32 fields).");

    std::string cols;
    for (std::size_t i = 0; i < fields_.size(); ++i) cols += (i ? "," : "") + ident(fields_[i]);
    st = nullptr;
    rc = sqlite3_prepare_v3(db_, ("SELECT " + cols + " FROM " + ident(table_) + " WHERE rowid=?").c_str(),
                            -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc == SQLITE_ERROR) {
        const std::string msg = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        throw data::Error(notOurs + " (table " + table_ + " lacks a field: " + msg + ").");
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(openWhat(), rc);
    }
    selectRow_ = st;
    dateField_.assign(fields_.size(), false);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const char* type = sqlite3_column_decltype(st, static_cast<int>(i));
        dateField_[i] = type && lower(type).find("date") != std::string::npos;
    }
}

void SqliteRecordset::ensureHandle() const {
    if (!db_) openHandle();
}

void SqliteRecordset::setBusyTimeout(int ms) {
    busyTimeoutMs_ = ms;
    if (db_) sqlite3_busy_timeout(db_, ms);
}

void SqliteRecordset::readSnapshot() {
    // Without ORDER BY the engine reads the smallest covering index instead of
    // every page of the table; the rowids are put in order here, which costs
    // little since rows are entered day by day.
    sqlite3_stmt* st = prepare("SELECT rowid FROM " + ident(table_), openWhat());
    std::vector<std::int64_t> ids;
    {
        // The largest rowid bounds the count: one allocation, filled in place.
        sqlite3_stmt* top = prepare("SELECT max(rowid) FROM " + ident(table_), openWhat());
        if (sqlite3_step(top) == SQLITE_ROW) {
            const auto most = sqlite3_column_int64(top, 0);
            if (most > 0 && most < (std::int64_t{1} << 26)) ids.reserve(static_cast<std::size_t>(most));
        }
        sqlite3_finalize(top);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st, 0));
    if (rc != SQLITE_DONE) {
        const std::string c = cause(rc);
        sqlite3_finalize(st);
        throw data::Error(openWhat() + ": " + c + ".");
    }
    sqlite3_finalize(st);
    if (!std::is_sorted(ids.begin(), ids.end())) sortRowids(ids);
    rowids_ = std::move(ids);
    sorted_ = true;
    for (auto& slot : cache_) slot.used = false;
    pending_ = Pending::None;
    pendingValues_.clear();
    dirty_.clear();
    place_ = 0;
    at_ = At::End;
    if (!rowids_.empty()) goTo(0);
}

void SqliteRecordset::open() {
    const bool first = !snapshot_;
    ensureHandle();
    if (first) {
        try {
            readSnapshot();
        } catch (...) {
            closeHandle();
            throw;
        }
        snapshot_ = true;
        notifyRowsChanged();
        notifyCurrentChanged();
    }
}

void SqliteRecordset::closeForExit() noexcept {
    if (pending_ == Pending::Edit) {
        try {
            writePending(false);
        } catch (...) {
            // nobody is left to tell
        }
    }
    if (pending_ == Pending::NewRow) {
        pending_ = Pending::None;
        pendingValues_.clear();
        at_ = At::End;
        place_ = rowids_.size();
    }
    closeHandle();
}

// ---- values

data::Value SqliteRecordset::columnValue(sqlite3_stmt* st, int i) const {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, i);
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            std::string s(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
            data::Date d;
            if (dateField_[i] && data::Date::fromIso(s, d)) return d;
            return s;
        }
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
            return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
        }
        default:
            return {};
    }
}

void SqliteRecordset::bindValue(sqlite3_stmt* st, int index, int field, const data::Value& v,
                                const std::string& what) const {
    const bool date = dateField_[field];
    auto refuse = [&](const std::string& why) {
        throw data::Error(what + ": the field " + fields_[field] + " " + why + ".");
    };
    if (std::holds_alternative<std::monostate>(v)) {
        sqlite3_bind_null(st, index);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        data::Date d;
        if (date) {
            if (!data::Date::fromIso(*s, d)) refuse("holds dates only, not the text '" + *s + "'");
            sqlite3_bind_text(st, index, d.iso().c_str(), -1, SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_text64(st, index, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    } else if (const auto* d = std::get_if<data::Date>(&v)) {
        if (!d->valid()) refuse("cannot hold the date " + d->iso() + ", which does not exist");
        sqlite3_bind_text(st, index, d->iso().c_str(), -1, SQLITE_TRANSIENT);
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        if (date) refuse("holds dates only, not a number");
        sqlite3_bind_int64(st, index, *i);
    } else if (const auto* r = std::get_if<double>(&v)) {
        if (date) refuse("holds dates only, not a number");
        sqlite3_bind_double(st, index, *r);
    }
}

// ---- rows

const SqliteRecordset::Row& SqliteRecordset::readRow(std::int64_t rowid) const {
    CacheSlot& slot = cache_[static_cast<std::uint64_t>(rowid) & (kCacheSlots - 1)];
    if (slot.used && slot.rowid == rowid) return slot.values;
    ensureHandle();
    sqlite3_stmt* st = selectRow_;
    ResetOnExit reset{st};
    sqlite3_bind_int64(st, 1, rowid);
    const int rc = sqlite3_step(st);
    Row values(fields_.size());
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < static_cast<int>(fields_.size()); ++i) values[i] = columnValue(st, i);
    } else if (rc != SQLITE_DONE) {
        fail("Cannot read a row of " + tableWhat(), rc);
    }
    // A row removed by another program meanwhile reads as holding no values.
    slot.rowid = rowid;
    slot.used = true;
    slot.values = std::move(values);
    return slot.values;
}

void SqliteRecordset::dropCached(std::int64_t rowid) {
    CacheSlot& slot = cache_[static_cast<std::uint64_t>(rowid) & (kCacheSlots - 1)];
    if (slot.rowid == rowid) slot.used = false;
}

std::optional<std::size_t> SqliteRecordset::placeOf(std::int64_t rowid) const {
    if (sorted_) {
        auto it = std::lower_bound(rowids_.begin(), rowids_.end(), rowid);
        if (it != rowids_.end() && *it == rowid) return static_cast<std::size_t>(it - rowids_.begin());
        return std::nullopt;
    }
    auto it = std::find(rowids_.begin(), rowids_.end(), rowid);
    if (it != rowids_.end()) return static_cast<std::size_t>(it - rowids_.begin());
    return std::nullopt;
}

void SqliteRecordset::goTo(std::size_t place) {
    readRow(rowids_.at(place));
    at_ = At::Row;
    place_ = place;
}

// ---- checks

void SqliteRecordset::requireRow(const char* operation) const {
    if (at_ == At::Row) return;
    throw data::Error(std::string("Cannot ") + operation + " in table " + table_ + ": no row is current (" +
                      (at_ == At::End ? "the position is at the end of the rows"
                                      : "the current row was deleted") +
                      ").");
}

void SqliteRecordset::requireField(int pos) const {
    if (pos < 0 || pos >= static_cast<int>(fields_.size()))
        throw data::Error("Table " + table_ + " has no field at position " + std::to_string(pos) + ".");
}

// ---- writing

void SqliteRecordset::ensureWritable(const std::string& what) {
    ensureHandle();
    if (!readOnly_) return;
    // The file may have been made writable since this handle was opened.
    openHandle();
    if (readOnly_) throw data::Error(what + ": " + readOnlyCause() + ".");
}

void SqliteRecordset::begin(const std::string& what) {
    ResetOnExit reset{begin_};
    const int rc = sqlite3_step(begin_);
    if (rc != SQLITE_DONE) fail(what, rc);
}

void SqliteRecordset::commit(const std::string& what) {
    ResetOnExit reset{commit_};
    const int rc = sqlite3_step(commit_);
    if (rc != SQLITE_DONE) fail(what, rc);
}

void SqliteRecordset::rollbackQuietly() noexcept {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

sqlite3_stmt* SqliteRecordset::updateStatement(std::uint32_t mask) {
    auto it = updates_.find(mask);
    if (it != updates_.end()) return it->second;
    std::string sql = "UPDATE " + ident(table_) + " SET ";
    bool first = true;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (!(mask & (1u << i))) continue;
        sql += (first ? "" : ",") + ident(fields_[i]) + "=?";
        first = false;
    }
    sql += " WHERE rowid=?";
    sqlite3_stmt* st = prepare(sql, "Cannot save the changed row in " + tableWhat());
    updates_.emplace(mask, st);
    return st;
}

void SqliteRecordset::writePending(bool askBoundBoxes) {
    if (askBoundBoxes) notifyCommitBoundText();
    if (pending_ == Pending::None) return;
    const bool isNew = pending_ == Pending::NewRow;
    const std::string what =
        (isNew ? "Cannot save the new row in " : "Cannot save the changed row in ") + tableWhat();

    std::uint32_t mask = 0;
    if (!isNew)
        for (std::size_t i = 0; i < dirty_.size(); ++i)
            if (dirty_[i]) mask |= 1u << i;
    if (!isNew && mask == 0) {
        pending_ = Pending::None;
        pendingValues_.clear();
        return;
    }

    ensureWritable(what);
    sqlite3_stmt* st = isNew ? insert_ : updateStatement(mask);
    begin(what);
    try {
        ResetOnExit reset{st};
        int index = 1;
        for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
            if (isNew || (mask & (1u << i))) bindValue(st, index++, i, pendingValues_[i], what);
        if (!isNew) sqlite3_bind_int64(st, index, rowids_[place_]);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) fail(what, rc);
        if (!isNew && sqlite3_changes(db_) == 0)
            throw data::Error(what + ": the row is no longer in the file.");
        if (isNew) {
            const std::int64_t rowid = sqlite3_last_insert_rowid(db_);
            commit(what);
            if (!rowids_.empty() && rowid <= rowids_.back()) sorted_ = false;
            rowids_.push_back(rowid);
            dropCached(rowid);
        } else {
            commit(what);
            dropCached(rowids_[place_]);
        }
    } catch (...) {
        rollbackQuietly();
        throw;
    }
    pending_ = Pending::None;
    pendingValues_.clear();
    dirty_.clear();
}

// ---- operations

void SqliteRecordset::moveToEdge(bool last) {
    writePending();
    if (rowids_.empty()) {
        at_ = At::End;
        place_ = 0;
    } else {
        goTo(last ? rowids_.size() - 1 : 0);
    }
    notifyCurrentChanged();
}

void SqliteRecordset::MoveFirst() { moveToEdge(false); }

void SqliteRecordset::MoveLast() { moveToEdge(true); }

void SqliteRecordset::MoveTo(std::size_t row) {
    if (row >= rowCount())
        throw data::Error("Table " + table_ + " has no row at place " + std::to_string(row) + ".");
    writePending();
    goTo(row);
    notifyCurrentChanged();
}

void SqliteRecordset::Find(const std::string& criterion) {
    // Field='value', an apostrophe inside the value written twice.
    const std::string bad = "The search criterion " + criterion + " is not of the form Field='value'.";
    const auto eq = criterion.find('=');
    if (eq == std::string::npos) throw data::Error(bad);
    const std::string name = lower(trimmed(criterion.substr(0, eq)));
    const std::string quotedValue = trimmed(criterion.substr(eq + 1));
    if (quotedValue.size() < 2 || quotedValue.front() != '\'' || quotedValue.back() != '\'')
        throw data::Error(bad);
    std::string value;
    for (std::size_t i = 1; i + 1 < quotedValue.size(); ++i) {
        if (quotedValue[i] == '\'') {
            if (i + 2 >= quotedValue.size() || quotedValue[i + 1] != '\'') throw data::Error(bad);
            ++i;
        }
        value += quotedValue[i];
    }
    int field = -1;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (lower(fields_[i]) == name) field = static_cast<int>(i);
    if (field < 0)
        throw data::Error("The search criterion " + criterion + " names no field of table " + table_ +
                          ".");

    writePending();
    const std::size_t from = place_;
    if (at_ == At::End || from >= rowids_.size()) {
        at_ = At::End;
        place_ = rowids_.size();
        notifyCurrentChanged();
        return;
    }

    ensureHandle();
    const std::string what = "Cannot search " + tableWhat();
    if (findField_ != field) {
        sqlite3_finalize(find_);
        find_ = nullptr;
        findField_ = -1;
        find_ = prepare("SELECT rowid FROM " + ident(table_) + " WHERE " + ident(fields_[field]) +
                            "=? AND rowid>=? ORDER BY rowid",
                        what);
        findField_ = field;
    }
    std::optional<std::size_t> found;
    {
        ResetOnExit reset{find_};
        sqlite3_bind_text64(find_, 1, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        // In ascending order the first match at or after the current row is the
        // first one found from its rowid on; otherwise every match is looked at.
        sqlite3_bind_int64(find_, 2, sorted_ ? rowids_[from] : std::numeric_limits<std::int64_t>::min());
        int rc;
        while ((rc = sqlite3_step(find_)) == SQLITE_ROW) {
            const auto place = placeOf(sqlite3_column_int64(find_, 0));
            if (!place || *place < from) continue;  // a row this recordset does not hold
            if (!found || *place < *found) found = place;
            if (sorted_) break;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(what, rc);
    }
    if (found) {
        goTo(*found);
    } else {
        at_ = At::End;
        place_ = rowids_.size();
    }
    notifyCurrentChanged();
}

void SqliteRecordset::AddNew() {
    writePending();
    pendingValues_.assign(fields_.size(), data::Value{});
    dirty_.clear();
    pending_ = Pending::NewRow;
    at_ = At::Row;
    place_ = rowids_.size();
    notifyRowsChanged();
    notifyCurrentChanged();
}

data::Value SqliteRecordset::Field(int pos) const {
    requireField(pos);
    requireRow(("read the field " + fields_[pos]).c_str());
    if (pending_ != Pending::None) return pendingValues_[pos];
    return readRow(rowids_[place_])[pos];
}

void SqliteRecordset::SetField(int pos, const data::Value& value) {
    requireField(pos);
    requireRow(("write the field " + fields_[pos]).c_str());
    if (pending_ == Pending::None) {
        pendingValues_ = readRow(rowids_[place_]);
        dirty_.assign(fields_.size(), false);
        pending_ = Pending::Edit;
    }
    pendingValues_[pos] = value;
    if (pending_ == Pending::Edit) dirty_[pos] = true;
    notifyFieldChanged(pos);
}

void SqliteRecordset::Update() { writePending(); }

void SqliteRecordset::Delete() {
    requireRow("delete the current row");
    if (pending_ == Pending::NewRow) {
        // Not in the file yet: dropping it is the whole delete.
        pending_ = Pending::None;
        pendingValues_.clear();
    } else {
        const std::string what = "Cannot delete the row from " + tableWhat();
        ensureWritable(what);
        const std::int64_t rowid = rowids_[place_];
        begin(what);
        try {
            {
                ResetOnExit reset{delete_};
                sqlite3_bind_int64(delete_, 1, rowid);
                const int rc = sqlite3_step(delete_);
                if (rc != SQLITE_DONE) fail(what, rc);
            }
            commit(what);
        } catch (...) {
            rollbackQuietly();
            throw;
        }
        rowids_.erase(rowids_.begin() + static_cast<std::ptrdiff_t>(place_));
        dropCached(rowid);
        pending_ = Pending::None;
        pendingValues_.clear();
        dirty_.clear();
    }
    at_ = At::Deleted;
    notifyRowsChanged();
    notifyCurrentChanged();
}

void SqliteRecordset::CancelNew() {
    if (pending_ != Pending::NewRow) return;
    pending_ = Pending::None;
    pendingValues_.clear();
    at_ = At::End;
    place_ = rowids_.size();
    notifyRowsChanged();
    notifyCurrentChanged();
}

void SqliteRecordset::CancelEdit() {
    if (pending_ != Pending::Edit) return;
    const std::vector<bool> dropped = std::exchange(dirty_, {});
    pending_ = Pending::None;
    pendingValues_.clear();
    // Bound boxes and grids show the stored values again.
    for (std::size_t i = 0; i < dropped.size(); ++i)
        if (dropped[i]) notifyFieldChanged(static_cast<int>(i));
}

std::string SqliteRecordset::fieldName(int pos) const {
    requireField(pos);
    return fields_[pos];
}

std::size_t SqliteRecordset::rowCount() const {
    return rowids_.size() + (pending_ == Pending::NewRow ? 1 : 0);
}

std::optional<std::size_t> SqliteRecordset::position() const {
    if (at_ == At::Row) return place_;
    return std::nullopt;
}

data::Value SqliteRecordset::valueAt(std::size_t row, int pos) {
    requireField(pos);
    if (at_ == At::Row && row == place_ && pending_ != Pending::None) return pendingValues_[pos];
    if (row >= rowids_.size())
        throw data::Error("Table " + table_ + " has no row at place " + std::to_string(row) + ".");
    return readRow(rowids_[row])[pos];
}

}  // namespace store
