#include "register/store/sqlite_db.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace store::sqlite {

namespace fs = std::filesystem;

namespace {

std::string timeoutText(int ms) {
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The file name as a URI path: every character but letters, digits, "/"
// and "-._~" written as %XX, so that ";", "=", "?" and "#" in a folder's
// name stay part of it.
std::string uriOf(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool folderWritable(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// A WAL file with content: the file alone does not hold every row then.
bool journalHoldsRows(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

// Every handle of this program open on a file. SQLite shares the locks of
// one file among all the handles of a process, and the last one to close
// acts on the journal: so all of them follow the file together.
std::vector<Db*>& openHandles() {
    static std::vector<Db*> handles;
    return handles;
}

}  // namespace

// ---- handle

Db::Db(std::string path, Access access, std::string openWhat)
    : path_(std::move(path)), access_(access), openWhat_(std::move(openWhat)) {}

void Db::close() noexcept {
    if (!db_) return;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    const bool moved = fileHasMoved();
    if (moved) releaseMovedFile();
    // Statements still held by their owners keep it until they are finalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    auto& handles = openHandles();
    handles.erase(std::remove(handles.begin(), handles.end(), this), handles.end());
    if (!moved || std::any_of(handles.begin(), handles.end(), [&](Db* h) { return h->path_ == path_; })) return;
    // The last handle on the old file is gone: a journal of the old file
    // still beside the path is discarded with it, so that the file put there
    // never reads it.
    struct stat st {};
    const std::string wal = path_ + "-wal";
    if (journal_.ino != 0 && ::stat(wal.c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino} == journal_) {
        ::unlink(wal.c_str());
        ::unlink((path_ + "-shm").c_str());
    }
    journal_ = {};
}

// SQLite closes a moved file without putting its journal into it and leaves
// the journal at the path, where the file put there would read it: the
// journal goes into the old file now, through this handle, and the close
// leaves the files at the path alone.
void Db::releaseMovedFile() noexcept {
    if (!readOnly()) sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    int keep = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
}

void Db::noteJournal() {
    struct stat st {};
    if (db_ && ::stat((path_ + "-wal").c_str(), &st) == 0) journal_ = {st.st_dev, st.st_ino};
}

bool Db::readOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

void Db::setTimeouts(Timeouts t) {
    timeouts_ = t;
    if (db_) {
        waitingMs_ = t.commandMs;
        sqlite3_busy_timeout(db_, waitingMs_);
    }
}

int Db::openHandle(bool asItStands) {
    close();
    int flags = (access_ == Access::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                SQLITE_OPEN_EXRESCODE;
    std::string name = path_;
    if (asItStands) {
        // Nothing may be created beside the file: read it without locks
        // and without a shared-memory file.
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_URI;
        name = uriOf(path_) + "?immutable=1";
    }
    lastFailure_ = 0;
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    waitingMs_ = timeouts_.connectionMs;
    sqlite3_busy_timeout(db_, waitingMs_);
    // A misspelt field in double quotes must fail, not read as a text.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // The first read: the file's tables.
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return rc;
}

void Db::open(const std::vector<std::string>& tables) {
    // Nothing opens the path while another handle still holds a file taken
    // away from it.
    for (Db* h : openHandles())
        if (h->path_ == path_) {
            h->followFile();
            break;
        }
    std::error_code ec;
    const fs::path file(path_);
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        throw dataaccess::Error(openWhat_ + ": the folder " + folder.string() + " does not exist.");
    if (!fs::exists(file, ec))
        throw dataaccess::Error(openWhat_ + ": the file does not exist in the folder " + folder.string() + ".");
    if (fs::is_directory(file, ec)) throw dataaccess::Error(openWhat_ + ": it is a folder, not a database file.");

    int rc = openHandle(false);
    const int primary = rc & 0xff;
    // A WAL file needs its shared-memory file beside it; in a folder the
    // clerk may only read, where none can be made, the file is read as it
    // stands once its journal holds nothing more.
    if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && !folderWritable(path_) &&
        !journalHoldsRows(path_))
        rc = openHandle(true);
    try {
        if (rc != SQLITE_OK) fail(openWhat_, rc);
        for (const std::string& table : tables) {
            Statement st = prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?", openWhat_);
            sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st.get());
            if (rc != SQLITE_ROW) fail(openWhat_, rc);
            if (sqlite3_column_int(st.get(), 0) == 0)
                throw dataaccess::Error(openWhat_ + ": it is not a database of this application (it has no table " +
                                  table + ").");
        }
    } catch (...) {
        close();
        throw;
    }
    waitingMs_ = timeouts_.commandMs;
    sqlite3_busy_timeout(db_, waitingMs_);
    openHandles().push_back(this);
    noteJournal();
}

// ---- statements

Statement Db::prepare(const std::string& sql, const std::string& what) {
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    Statement owned(st);
    if (rc != SQLITE_OK) fail(what, rc);
    return owned;
}

void Db::exec(const std::string& sql, const std::string& what) {
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(what, rc);
}

dataaccess::Value Db::scalar(const std::string& sql, const std::string& what) {
    Statement st = prepare(sql, what);
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) return columnValue(st.get(), 0, false);
    if (rc != SQLITE_DONE) fail(what, rc);
    return {};
}

Transaction::Transaction(Db& db, const std::string& what) : db_(db), what_(what) {
    db_.exec("BEGIN IMMEDIATE", what_);
}

Transaction::~Transaction() {
    sqlite3* h = db_.handle();
    if (!done_ && h && !sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    db_.exec("COMMIT", what_);
    done_ = true;
}

// ---- the file's identity

bool Db::fileHasMoved() const {
    int moved = 0;
    if (!db_ || sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved != 0;
}

void Db::followFile() {
    if (!fileHasMoved()) return;
    std::error_code ec;
    std::string how = "was removed or renamed while the program ran";
    if (fs::is_directory(path_, ec))
        how = "was replaced while the program ran: a folder was put in its place";
    else if (fs::exists(path_, ec))
        how = "was replaced while the program ran: another file was put in its place";

    std::vector<Db*> run;
    for (Db* h : openHandles())
        if (h->path_ == path_) run.push_back(h);
    std::string unwritten;
    for (Db* h : run) {
        if (!h->letGo_) continue;
        std::string lost;
        try {
            lost = h->letGo_();
        } catch (...) {
            // the handle is let go all the same
        }
        if (!lost.empty()) unwritten += (unwritten.empty() ? "" : "; ") + lost;
    }
    for (Db* h : run) h->close();
    throw dataaccess::Error("The database file " + path_ + " " + how +
                            ". The program let go of the old file; the next action opens the file found there." +
                            (unwritten.empty() ? "" : " Not written: " + unwritten + "."));
}

// ---- failure texts

void Db::fail(const std::string& what, int rc) {
    lastFailure_ = rc & 0xff;
    throw dataaccess::Error(what + ": " + cause(rc) + ".");
}

std::string Db::cause(int rc) const {
    const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the file is locked by another program and stayed locked past the time-out of " +
                   timeoutText(waitingMs_ ? waitingMs_ : timeouts_.connectionMs);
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

std::string Db::readOnlyCause() const {
    // SQLite gives its journal files the permissions of the database: after
    // the file is made writable again they may still be read-only.
    const fs::path folder = fs::path(path_).parent_path();
    if (!folderWritable(path_)) return "the folder " + folder.string() + " is read-only";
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

// ---- values and criteria

std::string ident(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

dataaccess::Value columnValue(sqlite3_stmt* st, int i, bool dateField) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, i);
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            std::string s(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
            dataaccess::Date d;
            if (dateField && dataaccess::Date::fromIso(s, d)) return d;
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

ParsedCriterion parseCriterion(const std::string& criterion, const std::string& kind) {
    const auto malformed = [&] {
        return dataaccess::Error("The " + kind + " \"" + criterion + "\" is not of the form Field='value'.");
    };
    const auto eq = criterion.find('=');
    if (eq == std::string::npos) throw malformed();
    ParsedCriterion c;
    c.field = trimmed(criterion.substr(0, eq));
    const std::string quoted = trimmed(criterion.substr(eq + 1));
    if (c.field.empty() || quoted.size() < 2 || quoted.front() != '\'' || quoted.back() != '\'')
        throw malformed();
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\'') {
            if (i + 2 >= quoted.size() || quoted[i + 1] != '\'') throw malformed();
            ++i;
        }
        c.value += quoted[i];
    }
    return c;
}

}  // namespace store::sqlite
