// The recordset of one editing connection, kept over its own SQLite handle.
//
// It holds the rowids of its table (ascending, as read at opening, then the
// rows added during the run), never the rows themselves: a row is read by
// rowid when it is shown and kept in a small cache. Every write is one
// IMMEDIATE transaction, durable when the operation returns, and no
// statement is left stepping between calls, so the WAL can be checkpointed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/recordset.h"
#include "register/store/sqlite_table.h"

namespace store {

class SqliteRecordset final : public dataaccess::Recordset {
public:
    // fields empty: the table's own fields, read at opening.
    SqliteRecordset(std::string table, std::vector<std::string> fields, std::string path,
                    Timeouts timeouts);
    ~SqliteRecordset() override;

    // Opens the file and reads the rowids; the first row becomes current.
    // Throws dataaccess::Error naming the file and the cause; nothing is kept open
    // then, so the next use tries again.
    void open();
    // Program end: a pending edit is tried once, a pending new row dropped;
    // the handle is closed and nothing stays pending. Throws dataaccess::Error
    // naming the change that was not written.
    void closeForExit();
    void setTimeouts(Timeouts t) { file_->setTimeouts(t); }

    void MoveFirst() override;
    void MoveLast() override;
    void Find(const std::string& criterion) override;
    bool Eof() const override { return at_ == At::End; }
    bool Exists(const std::string& criterion) override;
    void AddNew() override;
    dataaccess::Value Field(int pos) const override;
    void SetField(int pos, const dataaccess::Value& value) override;
    void Update() override;
    void Delete() override;
    void CancelNew() override;
    void CancelEdit() override;

    int fieldCount() const override { return static_cast<int>(file_->fields().size()); }
    std::string fieldName(int pos) const override;
    std::size_t rowCount() const override;
    std::optional<std::size_t> position() const override;
    dataaccess::Value valueAt(std::size_t row, int pos) override;
    void MoveTo(std::size_t row) override;
    Pending pending() const override { return pending_; }

private:
    using Row = TableFile::Row;
    enum class At { Row, End, Deleted };

    void readSnapshot();
    std::optional<std::size_t> placeOf(std::int64_t rowid) const;
    // Reads the row from the file first: a failed read moves nothing.
    void goTo(std::size_t place);
    // Move first or last: the pending change is written, then the first
    // (last) row is current, or the end when there are no rows.
    void moveToEdge(bool last);
    void atEnd();
    void dropPending();

    void writePending(bool askBoundBoxes = true);
    // The row no longer holds what was read: the change is dropped, bound
    // controls show the row as read again, and the caller is told.
    [[noreturn]] void rowChanged(const std::string& notDone);
    // The changed fields with their values, as a message names them.
    std::string changes(FieldMask changed, const Row& values) const;
    int searchedField(const sqlite::ParsedCriterion& c, const std::string& criterion) const;
    void requireRow(const char* operation) const;
    void requireField(int pos) const;
    const std::string& field(int pos) const { return file_->fields()[static_cast<std::size_t>(pos)]; }

    // The file changes as rows are read (handle, statements, row cache);
    // the recordset's own state, below, only by its operations.
    std::unique_ptr<TableFile> file_;
    bool snapshot_ = false;  // rowids read: later openings only reconnect

    std::vector<std::int64_t> rowids_;
    bool sorted_ = true;  // rowids_ ascending, so a place is found by halving

    At at_ = At::End;
    std::size_t place_ = 0;  // the current row, or where the deleted one stood
    Row read_;  // the current row as read from the file when it became current, or as last written
    Pending pending_ = Pending::None;
    Row pendingValues_;
    FieldMask dirty_ = 0;  // the fields an edit changed
};

}  // namespace store
