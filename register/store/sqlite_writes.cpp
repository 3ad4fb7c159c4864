// Writing rows: each write one IMMEDIATE transaction, durable when it
// returns, and made only into the file that the handle opened.
#include "register/store/sqlite_table.h"

namespace store {

void TableFile::ensureWritable(const std::string& what) {
    ensureOpen();
    // A handle opened read-only, or one whose last failure was SQLITE_READONLY, is reopened once
    // before the write is refused.
    if (db_.readOnly() || db_.lastFailure() == SQLITE_READONLY) {
        // The file (or its journal) may have been made writable since.
        open();
        // The handle is still read-only after reopening, so the write is refused with the cause
        // the handle gives.
        if (db_.readOnly()) throw dataaccess::Error(what + ": " + db_.readOnlyCause() + ".");
    }
    if (db_.fileHasMoved()) {
        // The rows would go into a file that is no longer at the database
        // location and would be lost with it. The next use opens what is
        // there now.
        const std::string cause = db_.movedCause();
        close();
        throw dataaccess::Error(what + ": " + cause + ".");
    }
}

void TableFile::bindValue(sqlite3_stmt* st, int index, int field, const dataaccess::Value& v,
                          const std::string& what) const {
    // Date fields store the ISO text of a dataaccess::Date.
    const bool date = dateField_[field];
    auto refuse = [&](const std::string& why) {
        throw dataaccess::Error(what + ": the field " + fields_[field] + " " + why + ".");
    };
    // A value with no content is bound as NULL, whatever the field.
    if (std::holds_alternative<std::monostate>(v)) {
        sqlite3_bind_null(st, index);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        dataaccess::Date d;
        if (date) {
            // Text for a date field must parse as a date. It is then stored as that date's iso()
            // text, copied because iso() returns a temporary.
            if (!dataaccess::Date::fromIso(*s, d)) refuse("holds dates only, not the text '" + *s + "'");
            sqlite3_bind_text(st, index, d.iso().c_str(), -1, SQLITE_TRANSIENT);
        } else {
            // Other text is bound without a copy. The caller's row outlives the step, which
            // happens within the caller's write.
            sqlite3_bind_text64(st, index, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    } else if (const auto* d = std::get_if<dataaccess::Date>(&v)) {
        // A Date goes into any field as its ISO text, but a date that does not exist is refused.
        if (!d->valid()) refuse("cannot hold the date " + d->iso() + ", which does not exist");
        sqlite3_bind_text(st, index, d->iso().c_str(), -1, SQLITE_TRANSIENT);
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        // Numbers are refused for date fields.
        if (date) refuse("holds dates only, not a number");
        sqlite3_bind_int64(st, index, *i);
    } else if (const auto* r = std::get_if<double>(&v)) {
        if (date) refuse("holds dates only, not a number");
        sqlite3_bind_double(st, index, *r);
    }
}

// A blob is compared as the text it holds; a number never equals a text.
std::string TableFile::holdsAsRead(std::size_t field) const {
    // IS makes a NULL read match a NULL stored. The cast to BLOB compares bytes, not through a
    // collation. Mapping blob to text lets a read text "abc" match a stored blob of those bytes,
    // while a stored integer 5 fails against a read text "5" on its type.
    const std::string f = sqlite::ident(fields_[field]);
    return "(CASE typeof(" + f + ") WHEN 'blob' THEN 'text' ELSE typeof(" + f + ") END) IS ? AND CAST(" + f +
           " AS BLOB) IS CAST(? AS BLOB)";
}

// The type name goes to index and the value to index+1, the order of holdsAsRead's two parameters.
// A Date compares as its ISO text.
void TableFile::bindRead(sqlite3_stmt* st, int index, const dataaccess::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        sqlite3_bind_text(st, index, "text", -1, SQLITE_STATIC);
        sqlite3_bind_text64(st, index + 1, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    } else if (const auto* d = std::get_if<dataaccess::Date>(&v)) {
        sqlite3_bind_text(st, index, "text", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, index + 1, d->iso().c_str(), -1, SQLITE_TRANSIENT);
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        sqlite3_bind_text(st, index, "integer", -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, index + 1, *i);
    } else if (const auto* r = std::get_if<double>(&v)) {
        sqlite3_bind_text(st, index, "real", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, index + 1, *r);
    } else {
        sqlite3_bind_text(st, index, "null", -1, SQLITE_STATIC);
        sqlite3_bind_null(st, index + 1);
    }
}

// One statement per mask. Mask 0b101 gives SET f0=?,f2=? WHERE rowid=? AND holds(f0) AND
// holds(f2), 7 parameters. Field 0 is always checked, so it is not added twice.
sqlite3_stmt* TableFile::updateStatement(FieldMask mask) {
    auto it = updates_.find(mask);
    if (it != updates_.end()) return it->second.get();
    std::string sql = "UPDATE " + sqlite::ident(table_) + " SET ";
    std::string where = " WHERE rowid=? AND " + holdsAsRead(0);
    bool first = true;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (!(mask & (FieldMask{1} << i))) continue;
        sql += (first ? "" : ",") + sqlite::ident(fields_[i]) + "=?";
        if (i != 0) where += " AND " + holdsAsRead(i);
        first = false;
    }
    return updates_.emplace(mask, db_.prepare(sql + where, "Cannot save the changed row in " + tableWhat()))
        .first->second.get();
}

std::int64_t TableFile::insert(const Row& values, const std::string& what) {
    ensureWritable(what);
    sqlite::Transaction t(db_, what);
    sqlite3_stmt* st = insert_.get();
    {
        sqlite::ResetOnExit reset{st};
        for (int i = 0; i < static_cast<int>(fields_.size()); ++i) bindValue(st, i + 1, i, values[i], what);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) db_.fail(what, rc);
    }
    // The rowid is taken on the same handle before commit, while no other insert can intervene.
    const std::int64_t rowid = sqlite3_last_insert_rowid(db_.handle());
    commitAndRemember(t, rowid);
    return rowid;
}

bool TableFile::update(std::int64_t rowid, FieldMask mask, const Row& values, const Row& read,
                       const std::string& what) {
    ensureWritable(what);
    sqlite3_stmt* st = updateStatement(mask);
    sqlite::Transaction t(db_, what);
    {
        sqlite::ResetOnExit reset{st};
        int index = 1;
        for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
            if (mask & (FieldMask{1} << i)) bindValue(st, index++, i, values[i], what);
        sqlite3_bind_int64(st, index++, rowid);
        bindRead(st, index, read[0]);
        index += 2;
        for (std::size_t i = 1; i < fields_.size(); ++i)
            if (mask & (FieldMask{1} << i)) {
                bindRead(st, index, read[i]);
                index += 2;
            }
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) db_.fail(what, rc);
    }
    // No row changed means the row is gone or differs from read. The function leaves without
    // committing t.
    if (sqlite3_changes(db_.handle()) == 0) return false;
    commitAndRemember(t, rowid);
    return true;
}

bool TableFile::remove(std::int64_t rowid, const dataaccess::Value& number, const std::string& what) {
    ensureWritable(what);
    sqlite::Transaction t(db_, what);
    {
        sqlite::ResetOnExit reset{delete_.get()};
        sqlite3_bind_int64(delete_.get(), 1, rowid);
        bindRead(delete_.get(), 2, number);
        const int rc = sqlite3_step(delete_.get());
        if (rc != SQLITE_DONE) db_.fail(what, rc);
    }
    if (sqlite3_changes(db_.handle()) == 0) return false;
    t.commit();
    // The cached copy is dropped only after the delete has committed.
    forget(rowid);
    return true;
}

// The row is read inside the transaction, so that what is cached is what
// the write stored, whatever another program does once it is committed.
void TableFile::commitAndRemember(sqlite::Transaction& t, std::int64_t rowid) {
    Row stored = readRow(rowid);
    // The old copy is forgotten before commit. A commit that throws then leaves no cached values,
    // and the next row() reads the file again.
    forget(rowid);
    t.commit();
    remember(rowid, std::move(stored));
}

}  // namespace store
