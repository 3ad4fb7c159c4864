// The recordset of one editing connection, kept over its own SQLite handle.
//
// It holds the rowids of its table (ascending, as read at opening, then the
// rows added during the run), never the rows themselves: a row is read by
// rowid when it is shown and kept in a small cache. Every write is one
// IMMEDIATE transaction, durable when the operation returns, and no
// statement is left stepping between calls, so the WAL can be checkpointed.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/data/recordset.h"

namespace store {

class SqliteRecordset final : public data::Recordset {
public:
    // fields empty: the table's own fields, read at opening.
    SqliteRecordset(std::string table, std::vector<std::string> fields, std::string path,
                    int busyTimeoutMs);
    ~SqliteRecordset() override;

    // Opens the file and reads the rowids; the first row becomes current.
    // Throws data::Error naming the file and the cause; nothing is kept open
    // then, so the next use tries again.
    void open();
    bool isOpen() const { return snapshot_ && db_ != nullptr; }
    // Program end: a pending edit is written, a pending new row dropped;
    // failures are swallowed. The handle is closed.
    void closeForExit() noexcept;
    void setBusyTimeout(int ms);

    void MoveFirst() override;
    void MoveLast() override;
    void Find(const std::string& criterion) override;
    bool Eof() const override { return at_ == At::End; }
    void AddNew() override;
    data::Value Field(int pos) const override;
    void SetField(int pos, const data::Value& value) override;
    void Update() override;
    void Delete() override;
    void CancelNew() override;
    void CancelEdit() override;

    int fieldCount() const override { return static_cast<int>(fields_.size()); }
    std::string fieldName(int pos) const override;
    std::size_t rowCount() const override;
    std::optional<std::size_t> position() const override;
    data::Value valueAt(std::size_t row, int pos) override;
    void MoveTo(std::size_t row) override;
    Pending pending() const override { return pending_; }

private:
    using Row = std::vector<data::Value>;
    enum class At { Row, End, Deleted };

    struct CacheSlot {
        std::int64_t rowid = 0;
        bool used = false;
        Row values;
    };
    static constexpr std::size_t kCacheSlots = 256;  // a power of two

    // handle and statements
    void openHandle() const;
    void ensureHandle() const;  // a lost or failed handle is opened again
    void closeHandle() const noexcept;
    void readSnapshot();
    void readSchema() const;
    sqlite3_stmt* prepare(const std::string& sql, const std::string& what) const;
    sqlite3_stmt* updateStatement(std::uint32_t mask);
    void bindValue(sqlite3_stmt* st, int index, int field, const data::Value& v,
                   const std::string& what) const;
    data::Value columnValue(sqlite3_stmt* st, int field) const;

    // rows
    const Row& readRow(std::int64_t rowid) const;
    void dropCached(std::int64_t rowid);
    std::optional<std::size_t> placeOf(std::int64_t rowid) const;
    void goTo(std::size_t place);  // reads the row first: a failed read moves nothing
    // Move first or last: the pending change is written, then the first
    // (last) row is current, or the end when there are no rows.
    void moveToEdge(bool last);

    // writing
    void writePending(bool askBoundBoxes = true);
    void ensureWritable(const std::string& what);
    void begin(const std::string& what);
    void commit(const std::string& what);
    void rollbackQuietly() noexcept;

    void requireRow(const char* operation) const;
    void requireField(int pos) const;

    // failure texts
    [[noreturn]] void fail(const std::string& what, int rc) const;
    std::string cause(int rc) const;
    std::string readOnlyCause() const;
    std::string openWhat() const;
    std::string tableWhat() const;

    std::string table_;
    mutable std::vector<std::string> fields_;
    mutable std::vector<bool> dateField_;
    std::string path_;
    int busyTimeoutMs_;

    // The handle may be opened again from a read (const) operation.
    mutable sqlite3* db_ = nullptr;
    mutable bool readOnly_ = false;
    mutable sqlite3_stmt* selectRow_ = nullptr;
    mutable sqlite3_stmt* insert_ = nullptr;
    mutable sqlite3_stmt* delete_ = nullptr;
    mutable sqlite3_stmt* begin_ = nullptr;
    mutable sqlite3_stmt* commit_ = nullptr;
    mutable sqlite3_stmt* find_ = nullptr;
    mutable int findField_ = -1;
    mutable std::map<std::uint32_t, sqlite3_stmt*> updates_;
    bool snapshot_ = false;  // rowids read: later openings only reconnect

    std::vector<std::int64_t> rowids_;
    bool sorted_ = true;  // rowids_ ascending, so a place is found by halving
    mutable std::array<CacheSlot, kCacheSlots> cache_;

    At at_ = At::End;
    std::size_t place_ = 0;  // the current row, or where the deleted one stood
    Pending pending_ = Pending::None;
    Row pendingValues_;
    std::vector<bool> dirty_;
};

}  // namespace store
