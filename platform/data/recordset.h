// A recordset: rows in recordset order, one current row or the end, and at
// most one pending change of the current row (a new row or an edit).
//
// Every move, find and add new first writes the pending change; so does
// Update. Bound controls register as listeners: before a write the recordset
// asks them to put their changed text into the current row
// (commitBoundText), and after a move or a change it tells them to show the
// row anew.
//
// Every operation that fails throws dataaccess::Error with the failure's text and
// leaves the position and the pending change as they were; RowChanged alone
// drops the change.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/value.h"

namespace dataaccess {

class Recordset;

// The row that an update or delete was to change no longer holds what the
// recordset read: another program removed it, put another row in its place
// or changed it. Nothing was written, and the change was dropped, so that no
// later write tries it again. The text names the shipment.
class RowChanged : public Error {
public:
    // number: the shipment number as read; what: what was not done.
    RowChanged(const std::string& number, const std::string& what)
        : Error("The shipment " + number + " was changed or removed by another program since it was read: " +
                what + ". Look it up again.") {}
};

class RecordsetListener {
public:
    virtual ~RecordsetListener() = default;
    // Before the pending change is written: a bound box whose text changed
    // since it last showed the current row puts it into its field now.
    virtual void commitBoundText(Recordset&) {}
    // The current row is another one (or the end), or was shown anew.
    virtual void currentChanged(Recordset&) {}
    // One field of the current row was set.
    virtual void fieldChanged(Recordset&, int /*pos*/) {}
    // Rows were added or removed, or values of other rows changed.
    virtual void rowsChanged(Recordset&) {}
};

class Recordset {
public:
    enum class Pending { None, NewRow, Edit };

    virtual ~Recordset() = default;

    // Moving, finding, adding, changing and deleting rows: what the windows
    // do with a recordset.
    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0;
    // Criterion: Field='value' with an apostrophe inside written twice.
    // Searches forward from the current row itself; none found: the end.
    virtual void Find(const std::string& criterion) = 0;
    virtual bool Eof() const = 0;
    // Whether a row of the file meets the criterion now, rows stored by
    // another program since the opening included; moves nothing, writes
    // nothing.
    virtual bool Exists(const std::string& criterion) = 0;
    virtual void AddNew() = 0;
    // The current row's values are those read from the file when it became
    // current (or last written), pending ones over them.
    virtual Value Field(int pos) const = 0;                 // needs a current row
    virtual void SetField(int pos, const Value& value) = 0;  // needs a current row
    // An edit is written only while the row still holds its number and, in
    // each field it changes, the value read; else RowChanged.
    virtual void Update() = 0;
    // Only while the row still holds the number read; else RowChanged.
    virtual void Delete() = 0;                               // needs a current row

    // Drops a pending new row without writing it; the position becomes the
    // end. Does nothing unless a new row is pending.
    virtual void CancelNew() = 0;
    // Drops a pending edit without writing it; the row stays current and
    // shows its stored values again. Does nothing unless an edit is pending.
    virtual void CancelEdit() = 0;

    // Shape and rows, for grids.
    virtual int fieldCount() const = 0;
    virtual std::string fieldName(int pos) const = 0;
    virtual std::size_t rowCount() const = 0;
    // Place of the current row in recordset order; nullopt at the end and
    // after a delete (no current row).
    virtual std::optional<std::size_t> position() const = 0;
    // A row's value as the recordset holds it, pending values included.
    virtual Value valueAt(std::size_t row, int pos) = 0;
    // Makes the row at this place current; a move, so it writes first.
    virtual void MoveTo(std::size_t row) = 0;
    virtual Pending pending() const = 0;

    void addListener(RecordsetListener* l) { listeners_.push_back(l); }
    void removeListener(RecordsetListener* l) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
    }

protected:
    // For implementations: tell every listener. A copy is walked, since a
    // listener may remove itself.
    void notifyCommitBoundText() {
        for (auto* l : std::vector<RecordsetListener*>(listeners_)) l->commitBoundText(*this);
    }
    void notifyCurrentChanged() {
        for (auto* l : std::vector<RecordsetListener*>(listeners_)) l->currentChanged(*this);
    }
    void notifyFieldChanged(int pos) {
        for (auto* l : std::vector<RecordsetListener*>(listeners_)) l->fieldChanged(*this, pos);
    }
    void notifyRowsChanged() {
        for (auto* l : std::vector<RecordsetListener*>(listeners_)) l->rowsChanged(*this);
    }

private:
    std::vector<RecordsetListener*> listeners_;
};

}  // namespace dataaccess
