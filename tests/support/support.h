// Helpers shared by the test programs: a recording message-box responder, a
// temporary master.mdb, and a few ways to look at windows as a clerk does.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/data/value.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"

// Dates in test failures as a clerk reads them.
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }

namespace testing_support {

// Records every message box of an application object and answers it: with
// the queued answers first, then with OK.
class MsgBoxRecorder {
public:
    MsgBoxRecorder() = default;
    explicit MsgBoxRecorder(forms::AppContext& app) { attach(app); }
    ~MsgBoxRecorder();
    MsgBoxRecorder(const MsgBoxRecorder&) = delete;
    MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;
    // From now on answers the boxes of app (a fixture's new run included);
    // what was recorded before is kept.
    void attach(forms::AppContext& app);
    void answerNext(int result) { answers_.push_back(result); }
    const std::vector<forms::MsgBoxCall>& calls() const { return calls_; }
    std::size_t count() const { return calls_.size(); }
    const forms::MsgBoxCall& last() const { return calls_.back(); }
    // Every prompt so far, joined by " | " (for assertion messages).
    std::string prompts() const;
    void clear() { calls_.clear(); }
    // Runs while a box is "open", e.g. to look at the windows.
    std::function<void(const forms::MsgBoxCall&)> onShow;

private:
    forms::AppContext* app_ = nullptr;
    std::vector<forms::MsgBoxCall> calls_;
    std::deque<int> answers_;
};

// A temporary folder holding an empty master.mdb made as tarvo-admin makes it.
class TempDb {
public:
    TempDb();
    QString folder() const { return dir_.path(); }
    std::string path() const;  // the master.mdb file
    // Plain SQL on the file through a connection of its own (fixtures and
    // read-back); throws std::runtime_error on failure.
    void exec(const std::string& sql) const;
    // Rows of a query, every value as text ("<null>" for no value).
    std::vector<std::vector<std::string>> query(const std::string& sql) const;
    // Appends a shipment row: the given fields by position, the rest empty
    // text (Tgl_Terima 2026-01-02), Jns_Pembayaran no value.
    void addShipment(const std::string& number, const std::string& date = "2026-01-02",
                     const std::vector<std::pair<int, std::string>>& fields = {}) const;
    void addBag(const std::string& number, const std::string& bag) const;  // bag "" = no value
    std::size_t count(const std::string& table) const;
    // Every row of a table as the file holds it: the rowid, then each
    // field's type and bytes.
    std::vector<std::vector<std::string>> snapshot(const std::string& table) const;

private:
    QTemporaryDir dir_;
};

// Rows of a query on any SQLite file, as TempDb::query gives them.
std::vector<std::vector<std::string>> queryFile(const std::string& path, const std::string& sql);

// What another program, through a connection of its own, does to the row
// of a shipment behind the clerk's back: deletes it, puts shipment 1034777
// in its place under the same rowid, renames it, or changes one field.
struct RowChange {
    const char* name;
    std::function<void()> make;
};
std::vector<RowChange> rowChanges(const TempDb& db, const std::string& table, const std::string& number,
                                  const std::string& field, const std::string& value);

// Runs the scenario as an ordinary user when run as the administrator (for
// whom file permissions do not hold); gives what the scenario returns.
std::string runAsClerk(const std::string& folder, const std::function<std::string()>& scenario);

// Runs look on each real (not recorded) message box once it is open, then
// closes it with its first button where look left it open (look may press
// a button itself). From now on the boxes of the run are real ones.
class RealBoxes {
public:
    RealBoxes();
    ~RealBoxes();
    std::function<void(QMessageBox*)> look;
    int seen = 0;

private:
    std::unique_ptr<QObject> watch_;
};

// A date in the short-date form of loc with a day and month of one digit
// where they have one ("3/2/2026" beside "03/02/2026"), as a clerk may type it.
QString shortDateOneDigit(const QDate& d, const QLocale& loc = QLocale::system());

// Lets queued events run (deferred deletes included) for about ms.
void pump(int ms = 0);

// The widget that has the keyboard focus, by object name ("" when none).
QString focusName();
// The caption shown in the bar above a grid's table.
QString gridCaption(const forms::DataGrid* grid);

// Clicks a button or presses keys as a clerk does, then lets events run.
void click(QWidget* w);
void keys(QWidget* w, const QString& text);
void enter(QWidget* w);
// Alt+letter to the active window; waits for Qt's click animation.
void altKey(QWidget* window, char letter);

// Keys as a keyboard sends them, each to the widget that has the focus: a
// character is pressed and released with its text; "^" before one holds
// Shift around it (a capital, or a digit on a layout whose digits need
// Shift, as the French one); {Shift}, {Ctrl}, {Alt}, {AltGr}, {CapsLock},
// {NumLock} and {Dead} (a dead key) are pressed and released alone;
// {IM:x} is the character x as an input method composes it.
void strokes(const QString& keys);

}  // namespace testing_support
