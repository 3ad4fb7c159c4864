/*
 * Gives the store and form tests a scratch database, direct SQLite access to it, control over
 * message boxes and keystrokes, and a way to run code as an unprivileged user. TempDb builds
 * master.mdb in a temporary folder, and each of its SQL helpers opens a fresh connection through
 * Db, runs one statement batch and closes again, so no connection stays open between calls. That
 * lets tests check what actually reached the file, apart from any recordset. Widget helpers send
 * input to the focused or given widget and then call pump, so the resulting events are handled
 * before the next check. runAsClerk hands the folder to another user and runs the scenario in a
 * child process when the tests run as root.
 */
#include "tests/support/support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include <sqlite3.h>

#include <QApplication>
#include <QAbstractButton>
#include <QLabel>
#include <QTableView>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QTest>
#include <stdexcept>

#include "platform/locale/locale.h"
#include "register/store/store.h"

namespace testing_support {

// Each box call is recorded first, then onShow runs, then the box is answered with the oldest
// queued answer. Once the queue is empty, every box gets vbOK: with one answer queued, the first
// box gets it and the second gets OK.
void MsgBoxRecorder::attach(forms::AppContext& app) {
    app_ = &app;
    app.msgBoxes().setResponder([this](const forms::MsgBoxCall& c) {
        calls_.push_back(c);
        if (onShow) onShow(c);
        if (!answers_.empty()) {
            int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return int(forms::vbOK);
    });
}

// An application object that outlives the recorder shows real boxes again.
MsgBoxRecorder::~MsgBoxRecorder() {
    // A recorder that was never attached has a null app_ and clears nothing.
    if (app_ && forms::AppContext::current() == app_) app_->msgBoxes().setResponder({});
}

// Prompts are joined in the order shown, so "A" then "B" gives "A | B", and no calls give "".
std::string MsgBoxRecorder::prompts() const {
    std::string out;
    for (const auto& c : calls_) {
        if (!out.empty()) out += " | ";
        out += c.prompt.toStdString();
    }
    return out;
}

namespace {
// Looks at each real box once its own event loop runs.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(RealBoxes& boxes) : boxes_(boxes) { qApp->installEventFilter(this); }

protected:
    // The look is queued rather than run inside the filter, so it happens after the box's modal
    // loop has started. Clicking the first button ends that loop unless the look already closed
    // the box. Returning false lets the Show go on as normal.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* box = qobject_cast<QMessageBox*>(o);
        if (box && e->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                box,
                [this, box] {
                    ++boxes_.seen;
                    if (boxes_.look) boxes_.look(box);
                    if (box->isVisible()) box->buttons().first()->click();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    RealBoxes& boxes_;
};
}  // namespace

// Clearing the current application's responder makes boxes really appear. The filter stays
// installed for as long as watch_ lives.
RealBoxes::RealBoxes() : watch_(std::make_unique<BoxWatch>(*this)) {
    if (forms::AppContext* app = forms::AppContext::current()) app->msgBoxes().setResponder({});
}

RealBoxes::~RealBoxes() = default;

namespace {
// Opens read-write without the create flag, so the file must already exist. The 5000 ms busy
// timeout waits out locks held by the store's own connections instead of failing at once.
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        sqlite3_busy_timeout(db, 5000);
    }
    ~Db() { sqlite3_close(db); }
};
}  // namespace

TempDb::TempDb() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    store::createDatabase(path());
}

std::string TempDb::path() const { return (dir_.path() + "/master.mdb").toStdString(); }

// Runs the whole string, which may hold several statements. A failure throws with SQLite's message
// and the SQL that caused it.
void TempDb::exec(const std::string& sql) const {
    Db d(path());
    char* err = nullptr;
    if (sqlite3_exec(d.db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error(msg + " in: " + sql);
    }
}

std::vector<std::vector<std::string>> TempDb::query(const std::string& sql) const { return queryFile(path(), sql); }

// Each column comes back as its text, and SQL NULL as "<null>". Stepping stops at the first result
// that is not a row, so rows already read are returned without an error.
std::vector<std::vector<std::string>> queryFile(const std::string& path, const std::string& sql) {
    Db d(path);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(d.db)) + " in: " + sql);
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            if (sqlite3_column_type(st, i) == SQLITE_NULL)
                row.push_back("<null>");
            else
                row.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

namespace {
// Doubles every apostrophe inside a single-quoted SQL literal, so O'Brien becomes 'O''Brien'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}
}  // namespace

void TempDb::addShipment(const std::string& number, const std::string& date,
                         const std::vector<std::pair<int, std::string>>& fields) const {
    std::vector<std::string> v(18, "''");
    v[0] = quote(number);
    v[4] = quote(date);
    for (const auto& [pos, text] : fields) v.at(pos) = quote(text);
    std::string sql = "INSERT INTO data VALUES(";
    for (const auto& s : v) sql += s + ",";
    exec(sql + "NULL)");
}

// An empty bag is stored as NULL rather than the empty text.
void TempDb::addBag(const std::string& number, const std::string& bag) const {
    exec("INSERT INTO pp8 VALUES(" + quote(number) + "," + (bag.empty() ? "NULL" : quote(bag)) + ")");
}

std::size_t TempDb::count(const std::string& table) const {
    return std::stoul(query("SELECT count(*) FROM " + table).at(0).at(0));
}

// Lists the rowid, then each column's type and hex bytes in declared order. Two snapshots are
// therefore equal only when every stored type and byte matches.
std::vector<std::vector<std::string>> TempDb::snapshot(const std::string& table) const {
    std::string cols = "rowid";
    for (const auto& f : query("SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid"))
        cols += ", typeof(\"" + f.at(0) + "\"), hex(\"" + f.at(0) + "\")";
    return query("SELECT " + cols + " FROM " + table + " ORDER BY rowid");
}

// Each action finds its row by number when it runs. The actions hold db by reference, so the
// TempDb must outlive them. The replacement reads the rowid before deleting, because afterwards
// the subquery would find nothing.
std::vector<RowChange> rowChanges(const TempDb& db, const std::string& table, const std::string& number,
                                  const std::string& field, const std::string& value) {
    const std::string row = "(SELECT rowid FROM " + table + " WHERE No_Pengiriman=" + quote(number) + ")";
    return {
        {"deleted", [=, &db] { db.exec("DELETE FROM " + table + " WHERE rowid=" + row); }},
        {"replaced under the same rowid",
         [=, &db] {
             const std::string rowid = db.query("SELECT " + row).at(0).at(0);
             db.exec("DELETE FROM " + table + " WHERE rowid=" + rowid + "; INSERT INTO " + table +
                     "(rowid, No_Pengiriman) VALUES(" + rowid + ", '1034777')");
         }},
        {"renamed", [=, &db] { db.exec("UPDATE " + table + " SET No_Pengiriman='1034777' WHERE rowid=" + row); }},
        {"the clerk's field changed",
         [=, &db] { db.exec("UPDATE " + table + " SET " + field + "=" + quote(value) + " WHERE rowid=" + row); }},
    };
}

// Shortens each run of exactly two d or M to one letter and leaves other runs as they are. For
// example, "dd/MM/yyyy" becomes "d/M/yyyy", so 4 March 2026 prints as 4/3/2026, while "ddd" is
// kept.
QString shortDateOneDigit(const QDate& d, const QLocale& loc) {
    const QString form = regional::shortDateFormat(loc);
    QString oneDigit;
    for (qsizetype i = 0; i < form.size();) {
        qsizetype n = 1;
        while (i + n < form.size() && form.at(i + n) == form.at(i)) ++n;
        const bool twoDigits = n == 2 && (form.at(i) == QLatin1Char('d') || form.at(i) == QLatin1Char('M'));
        oneDigit += twoDigits ? QString(form.at(i)) : form.mid(i, n);
        i += n;
    }
    return loc.toString(d, oneDigit);
}

// Deferred deletes are flushed before and after the wait, so widgets removed with deleteLater are
// gone by the time the caller checks.
void pump(int ms) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    if (ms > 0) QTest::qWait(ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Takes the first visible label that lies wholly above the grid's view, or the empty string if
// there is none.
QString gridCaption(const forms::DataGrid* grid) {
    for (const QLabel* l : grid->findChildren<QLabel*>())
        if (l->isVisible() && l->geometry().bottom() <= grid->view()->geometry().top()) return l->text();
    return QString();
}

QString focusName() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    pump();
}

void keys(QWidget* w, const QString& text) {
    QTest::keyClicks(w, text);
    pump();
}

void enter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
    pump();
}

void altKey(QWidget* window, char letter) {
    QTest::keyClick(window, letter, Qt::AltModifier);
    pump(250);
}

// {Name} presses one listed key alone, {IM:text} commits text through an input-method event, ^x
// sends x with Shift, and any other character is typed as it is. Each step goes to the widget that
// has the focus at that moment, followed by a pump, so focus changes between steps are followed.
// An unknown name makes alone.at throw.
void strokes(const QString& keys) {
    static const std::map<QString, Qt::Key> alone{
        {"Shift", Qt::Key_Shift},       {"Ctrl", Qt::Key_Control},     {"Alt", Qt::Key_Alt},
        {"AltGr", Qt::Key_AltGr},       {"CapsLock", Qt::Key_CapsLock}, {"NumLock", Qt::Key_NumLock},
        {"Dead", Qt::Key_Dead_Acute},
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget* w = QApplication::focusWidget();
        if (!w) throw std::runtime_error("no widget has the focus for " + keys.toStdString());
        const QChar c = keys.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype end = keys.indexOf(QLatin1Char('}'), i);
            const QString name = keys.mid(i + 1, end - i - 1);
            i = end;
            if (name.startsWith(QLatin1String("IM:"))) {
                QInputMethodEvent composed;
                composed.setCommitString(name.mid(3));
                QApplication::sendEvent(w, &composed);
            } else {
                QTest::sendKeyEvent(QTest::Click, w, alone.at(name), QString(), Qt::NoModifier);
            }
        } else if (c == QLatin1Char('^') && i + 1 < keys.size()) {
            const QChar shifted = keys.at(++i);
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(shifted.toUpper().unicode()), QString(shifted),
                                Qt::ShiftModifier);
        } else {
            QTest::keyClicks(w, QString(c));
        }
        pump();
    }
}

// Runs the scenario as an ordinary user: file permissions do not hold for
// the administrator. Gives the scenario's failures, "" when it went well.
std::string runAsClerk(const std::string& folder, const std::function<std::string()>& scenario) {
    // Without root, the permissions already hold for this user, so the scenario runs here.
    if (geteuid() != 0) return scenario();
    const uid_t nobody = 65534;
    // The whole folder is handed to the other user so the scenario sees it as its owner.
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (chown(e.path().c_str(), nobody, nobody) != 0) return "chown failed";
    if (chown(folder.c_str(), nobody, nobody) != 0) return "chown failed";
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group is dropped before the user, since after setuid the process could no longer
        // change its group.
        std::string out = (setgid(nobody) == 0 && setuid(nobody) == 0) ? scenario() : "setuid failed";
        if (write(fds[1], out.data(), out.size()) < 0) _exit(2);
        // _exit ends the child without running the destructors and exit handlers it copied from
        // the test process.
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that ended by a signal gives "the scenario crashed" instead of its partial output.
    if (!WIFEXITED(status)) return "the scenario crashed";
    return out;
}

}  // namespace testing_support
