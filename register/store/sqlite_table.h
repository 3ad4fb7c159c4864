// One table of master.mdb as an editing recordset sees it: the handle with
// the table's shape and prepared statements, the rows read by rowid with a
// small cache (sqlite_rows.cpp), and the writes, each one IMMEDIATE
// transaction made only into the file the handle opened (sqlite_writes.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "register/store/sqlite_db.h"

namespace store {

// The fields an edit changed are kept as a 32-bit mask, and that mask keys
// the cached UPDATE statements; a table of more fields is refused at opening.
using FieldMask = std::uint32_t;
inline constexpr std::size_t kMaxFields = std::numeric_limits<FieldMask>::digits;

class TableFile {
public:
    using Row = std::vector<dataaccess::Value>;

    // fields empty: the table's own fields, read at opening.
    TableFile(std::string table, std::vector<std::string> fields, std::string path);

    // ---- the handle and the table's shape
    // Opens the file, checks the table and prepares its statements. Throws
    // dataaccess::Error naming the file and the cause; nothing stays open then.
    void open();
    // A handle dropped since (a failure, a moved file) is opened again.
    void ensureOpen();
    void close() noexcept;
    void setTimeouts(Timeouts t) { db_.setTimeouts(t); }
    const Timeouts& timeouts() const { return db_.timeouts(); }

    const std::string& table() const { return table_; }
    const std::vector<std::string>& fields() const { return fields_; }
    std::string tableWhat() const { return "table " + table_ + " of " + db_.path(); }
    const std::string& openWhat() const { return db_.openWhat(); }

    // Every rowid of the table, in the order the engine gives them.
    std::vector<std::int64_t> readRowids();

    // ---- rows
    // A row's values; a row removed by another program reads as holding no
    // values.
    const Row& row(std::int64_t rowid);
    // The same, read from the file rather than the cache.
    const Row& reread(std::int64_t rowid);
    void forget(std::int64_t rowid);
    // Rowids of the rows whose field equals value from rowid `from` on, in
    // ascending order, until visit answers false.
    void findRowids(int field, const std::string& value, std::int64_t from,
                    const std::function<bool(std::int64_t)>& visit);

    // ---- writes
    // The row as stored is then cached: row() gives it.
    std::int64_t insert(const Row& values, const std::string& what);
    // The fields of mask, only while the row holds read's number (field 0)
    // and read's values in those fields, type and bytes alike; false, with
    // nothing written, when it does not.
    bool update(std::int64_t rowid, FieldMask mask, const Row& values, const Row& read, const std::string& what);
    // Only while the row holds that number; false, with nothing deleted, when
    // it does not.
    bool remove(std::int64_t rowid, const dataaccess::Value& number, const std::string& what);

private:
    struct CacheSlot {
        std::int64_t rowid = 0;
        bool used = false;
        Row values;
    };
    static constexpr std::size_t kCacheSlots = 256;  // a power of two

    void readShape();
    Row readRow(std::int64_t rowid);
    const Row& remember(std::int64_t rowid, Row values);
    // "field holds the value bound next", for a field as read: its type and
    // bytes (two parameters, bound by bindRead).
    std::string holdsAsRead(std::size_t field) const;
    static void bindRead(sqlite3_stmt* st, int index, const dataaccess::Value& v);
    void commitAndRemember(sqlite::Transaction& t, std::int64_t rowid);
    void forgetAll();
    void dropStatements() noexcept;
    // The handle can write, and its file is still at the database location.
    void ensureWritable(const std::string& what);
    sqlite3_stmt* updateStatement(FieldMask mask);
    void bindValue(sqlite3_stmt* st, int index, int field, const dataaccess::Value& v, const std::string& what) const;

    std::string table_;
    std::vector<std::string> fields_;
    std::vector<bool> dateField_;
    sqlite::Db db_;

    sqlite::Statement selectRow_, insert_, delete_, find_;
    int findField_ = -1;
    std::map<FieldMask, sqlite::Statement> updates_;
    std::array<CacheSlot, kCacheSlots> cache_;
};

}  // namespace store
