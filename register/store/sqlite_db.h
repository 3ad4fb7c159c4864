// The one SQLite layer under every connection to master.mdb (the editing
// recordsets and the report connection): a handle that closes itself, the
// checks made when it opens, statements and transactions that finalize or
// roll back themselves, and one translation of SQLite's failures into the
// causes that the store's messages give.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "platform/data/value.h"
#include "register/store/store.h"

namespace store::sqlite {

// A prepared statement, finalized with its owner.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* st) : st_(st) {}
    ~Statement() { sqlite3_finalize(st_); }
    Statement(Statement&& o) noexcept : st_(std::exchange(o.st_, nullptr)) {}
    Statement& operator=(Statement&& o) noexcept {
        std::swap(st_, o.st_);
        return *this;
    }
    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }

private:
    sqlite3_stmt* st_ = nullptr;
};

// Leaves a statement ready for its next use, whatever happened, so that no
// read stays open between the clerk's actions.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* st) : st_(st) {}
    ~ResetOnExit() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* st_;
};

class Db {
public:
    enum class Access { ReadWrite, ReadOnly };

    // openWhat: the beginning of an opening failure's text, naming the file.
    Db(std::string path, Access access, std::string openWhat);
    ~Db() { close(); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Checks the folder, the file (there, not a folder) and that the file
    // holds these tables; waits the connection time-out for a lock. A file
    // in a folder the clerk may only read, whose journal cannot be made
    // there, is read as it stands. Throws dataaccess::Error naming the file and
    // the cause; nothing stays open then.
    void open(const std::vector<std::string>& tables);
    void close() noexcept;
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }
    const std::string& openWhat() const { return openWhat_; }
    // The handle cannot write (a read-only file, folder or access).
    bool readOnly() const;

    void setTimeouts(Timeouts t);
    const Timeouts& timeouts() const { return timeouts_; }

    Statement prepare(const std::string& sql, const std::string& what);
    void exec(const std::string& sql, const std::string& what);
    // One value of the first row of a query (no value when it has no row).
    dataaccess::Value scalar(const std::string& sql, const std::string& what);

    // Whether the file at the path is still the one this handle opened.
    bool fileHasMoved() const;

    // The run follows one file at a time: every handle of this program on
    // the path works on the same file. When the file there is no longer the
    // one they opened (removed, renamed, another file or a folder put in its
    // place), all of them let go of the old file together, before anything
    // opens the path again: each owner is told first (onLetGo), the old
    // file's journal goes into the old file through a handle still open on
    // it, or is discarded with it, and never into the file now there. Then
    // throws dataaccess::Error saying so, with what the owners could not
    // write.
    void followFile();
    // Called when the handle lets go of its file that way: the owner drops
    // what it holds of the old file (statements, rows) and names what of it
    // was not written ("" for nothing).
    void onLetGo(std::function<std::string()> letGo) { letGo_ = std::move(letGo); }
    // Notes which journal beside the file belongs to it (after the journal
    // mode is set).
    void noteJournal();

    // what, ": ", the cause of rc, ".".
    [[noreturn]] void fail(const std::string& what, int rc);
    // The primary code of the last failure since opening (0 for none).
    int lastFailure() const { return lastFailure_; }
    std::string cause(int rc) const;
    // Why the file cannot be written: the folder, the file, its journals.
    std::string readOnlyCause() const;

private:
    struct FileId {
        dev_t dev = 0;
        ino_t ino = 0;
        bool operator==(const FileId&) const = default;
    };
    int openHandle(bool asItStands);
    void releaseMovedFile() noexcept;
    std::string path_;
    Access access_;
    std::string openWhat_;
    Timeouts timeouts_;
    int waitingMs_ = 0;  // the busy time-out in force
    int lastFailure_ = 0;
    sqlite3* db_ = nullptr;
    std::function<std::string()> letGo_;
    FileId journal_;  // the -wal beside the file when it was opened
};

// A write transaction: BEGIN IMMEDIATE at construction, rolled back at
// destruction unless committed.
class Transaction {
public:
    Transaction(Db& db, const std::string& what);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Db& db_;
    std::string what_;
    bool done_ = false;
};

// A quoted identifier.
std::string ident(const std::string& name);
// A column of the current row: text, integer, real, no value; a text in
// ISO form becomes a date where the field holds dates.
dataaccess::Value columnValue(sqlite3_stmt* st, int col, bool dateField);

// A criterion Field='value', an apostrophe inside the value written twice.
struct ParsedCriterion {
    std::string field;  // as written, blanks around it removed
    std::string value;
};
// kind names it in the failure ("search criterion", "filter").
ParsedCriterion parseCriterion(const std::string& criterion, const std::string& kind);

}  // namespace store::sqlite
