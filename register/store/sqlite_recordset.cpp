// Snapshot and cursor: the rowids read at opening, the current row, the
// pending change, and the operations of the windows over them.
#include "register/store/sqlite_recordset.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace store {

namespace {

// Rowids are unique and, after years of rows with few deleted, dense: a bit
// per possible rowid puts a million of them in order in a few milliseconds.
void sortRowids(std::vector<std::int64_t>& ids) {
    // Sorts with a bitmap. Each rowid sets the bit at its offset from the smallest rowid, and the
    // set bits are read back in ascending order over ids. This is called only on an unsorted,
    // hence non-empty, list, and it relies on rowids being unique, since each one sets a single
    // bit.
    const auto [lo, hi] = std::minmax_element(ids.begin(), ids.end());
    const std::int64_t first = *lo;
    const auto span = static_cast<std::uint64_t>(*hi - first) + 1;
    // The bitmap is used only when it has no more words than there are ids. For example, 1000 ids
    // spread over 100000 rowids would need 1562 words, so they go to std::sort.
    if (span / 64 > ids.size()) {
        std::sort(ids.begin(), ids.end());
        return;
    }
    // The span is rounded up to whole words: a span of 130 takes 3 words.
    std::vector<std::uint64_t> bits((span + 63) / 64);
    for (std::int64_t id : ids) {
        const auto at = static_cast<std::uint64_t>(id - first);
        // A rowid 70 above the smallest sets bit 6 of word 1.
        bits[at / 64] |= std::uint64_t{1} << (at % 64);
    }
    std::size_t n = 0;
    // word & (word − 1) clears the lowest set bit and countr_zero gives its index, so each word
    // yields its rowids from low to high. n ends at ids.size().
    for (std::size_t w = 0; w < bits.size(); ++w)
        for (std::uint64_t word = bits[w]; word; word &= word - 1)
            ids[n++] = first + static_cast<std::int64_t>(w * 64 + static_cast<unsigned>(std::countr_zero(word)));
}

// A value as the message naming an unwritten change shows it.
std::string shown(const dataaccess::Value& v) {
    // Texts are quoted so they stand apart from numbers. Reals go through std::to_string, which
    // writes six decimals, so 2.5 shows as 2.500000.
    if (const auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    if (const auto* d = std::get_if<dataaccess::Date>(&v)) return d->iso();
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* r = std::get_if<double>(&v)) return std::to_string(*r);
    return "without value";
}

// The shipment number as the messages name it.
std::string numberText(const dataaccess::Value& v) {
    // A text number is shown bare, where shown() would quote it.
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return shown(v);
}

}  // namespace

SqliteRecordset::SqliteRecordset(std::string table, std::vector<std::string> fields, std::string path,
                                 Timeouts timeouts)
    : file_(std::make_unique<TableFile>(std::move(table), std::move(fields), std::move(path))) {
    file_->setTimeouts(timeouts);
    // Through this callback the file's let-go reaches the recordset, which drops what it read and
    // names its unwritten change.
    file_->onLetGo([this] { return letGo(); });
}

SqliteRecordset::~SqliteRecordset() = default;

// Positions are indexes into rowids_, not rowids. A new snapshot discards any pending change and
// starts at the end, moving to row 0 only when there are rows.
void SqliteRecordset::readSnapshot() {
    std::vector<std::int64_t> ids = file_->readRowids();
    // Put in order here, which costs little since rows are entered day by day.
    if (!std::is_sorted(ids.begin(), ids.end())) sortRowids(ids);
    rowids_ = std::move(ids);
    sorted_ = true;
    dropPending();
    place_ = 0;
    at_ = At::End;
    // No row of a file put in place of another is the one the windows stood on.
    if (!rowids_.empty() && !letGoOf_) goTo(0);
}

// The file is checked on every call, but the snapshot is read once. letGo clears snapshot_, so the
// call after a let-go reads the file now at the path.
void SqliteRecordset::open() {
    file_->ensureOpen();
    file_->followFile();
    if (snapshot_) return;
    // A failed read closes the file, so the next call opens it again from scratch.
    try {
        readSnapshot();
    } catch (...) {
        file_->close();
        throw;
    }
    snapshot_ = true;
    // letGoOf_ is cleared only after a successful read. While it was set, readSnapshot left the
    // cursor at the end instead of on row 0.
    letGoOf_ = false;
    notifyRowsChanged();
    notifyCurrentChanged();
}

void SqliteRecordset::checkWritable() {
    open();
    file_->ensureWritable("Cannot write into " + file_->tableWhat());
}

// If committing a bound box's text fails, the change is named as it stood. Afterwards the rows,
// cursor and snapshot of the old file are all dropped.
std::string SqliteRecordset::letGo() {
    std::string lost;
    try {
        // A text typed into a bound box belongs to the change lost.
        if (at_ == At::Row) notifyCommitBoundText();
        lost = pendingText();
    } catch (const dataaccess::Error&) {
        lost = pendingText();
    }
    rowids_.clear();
    sorted_ = true;
    dropPending();
    at_ = At::End;
    place_ = 0;
    snapshot_ = false;
    letGoOf_ = true;
    notifyRowsChanged();
    notifyCurrentChanged();
    return lost;
}

std::string SqliteRecordset::pendingText() const {
    // Returns nothing when no change is pending or an edit touched no field.
    if (pending_ == Pending::None || (pending_ == Pending::Edit && dirty_ == 0)) return {};
    // A new row is named by the fields it has values for.
    FieldMask named = dirty_;
    // SetField never marks fields of a new row in dirty_, so a new row is named by every field
    // that holds a value instead.
    if (pending_ == Pending::NewRow)
        for (int i = 0; i < fieldCount(); ++i)
            if (!dataaccess::isNull(pendingValues_[static_cast<std::size_t>(i)])) named |= FieldMask{1} << i;
    const std::string fields = changes(named, pendingValues_);
    return std::string(pending_ == Pending::NewRow ? "the new row " : "the change to the row ") + field(0) + " " +
           shown(pendingValues_.at(0)) + " of table " + file_->table() + " (" + fields + ")";
}

// The text of the change is taken first, because writing clears it. The file is closed whatever
// happens, and only then is a failure to write thrown.
void SqliteRecordset::closeForExit() {
    const Pending was = pending_;
    const std::string change = pendingText();
    std::string failure;
    if (was == Pending::Edit) {
        try {
            // false: at exit the bound boxes are not asked to commit their text.
            writePending(false);
        } catch (const dataaccess::Error& e) {
            failure = e.what();
        }
    }
    // A pending new row is cancelled, never written. dropPending then also clears an edit whose
    // write failed.
    if (pending_ == Pending::NewRow) CancelNew();
    dropPending();
    file_->close();
    if (failure.empty()) return;
    throw dataaccess::Error("The program ended without writing " + change + ". " + failure);
}

// Lists "name value" for each field whose bit is set, in field order, joined by commas.
std::string SqliteRecordset::changes(FieldMask changed, const Row& values) const {
    std::string fields;
    for (int i = 0; i < fieldCount(); ++i)
        if (changed & (FieldMask{1} << i))
            fields += (fields.empty() ? "" : ", ") + field(i) + " " + shown(values[static_cast<std::size_t>(i)]);
    return fields;
}

void SqliteRecordset::dropPending() {
    pending_ = Pending::None;
    pendingValues_.clear();
    dirty_ = 0;
}

void SqliteRecordset::atEnd() {
    at_ = At::End;
    // The place one past the last row.
    place_ = rowids_.size();
}

// ---- places

std::optional<std::size_t> SqliteRecordset::placeOf(std::int64_t rowid) const {
    // Uses a binary search while rowids_ is ascending. Once an insert got a rowid not above the
    // last one, sorted_ is false and the search is linear.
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
    // From the file, not the cache: what a later write is matched against.
    read_ = file_->reread(rowids_.at(place));
    at_ = At::Row;
    place_ = place;
}

// The message tells apart a cursor at the end from one on a deleted row.
void SqliteRecordset::requireRow(const char* operation) const {
    if (at_ == At::Row) return;
    throw dataaccess::Error(std::string("Cannot ") + operation + " in table " + file_->table() +
                      ": no row is current (" +
                      (at_ == At::End ? "the position is at the end of the rows" : "the current row was deleted") +
                      ").");
}

void SqliteRecordset::requireField(int pos) const {
    if (pos < 0 || pos >= fieldCount())
        throw dataaccess::Error("Table " + file_->table() + " has no field at position " + std::to_string(pos) + ".");
}

// ---- writing the pending change

void SqliteRecordset::writePending(bool askBoundBoxes) {
    // The bound boxes commit first so that their text joins the pending change. An edit with no
    // changed field is dropped without touching the file.
    if (askBoundBoxes) notifyCommitBoundText();
    if (pending_ == Pending::None) return;
    if (pending_ == Pending::Edit && dirty_ == 0) {
        dropPending();
        return;
    }
    if (pending_ == Pending::NewRow) {
        const std::int64_t rowid = file_->insert(pendingValues_, "Cannot save the new row in " + file_->tableWhat());
        // This rowid breaks the ascending order, so placeOf and Find switch to their unsorted
        // paths.
        if (!rowids_.empty() && rowid <= rowids_.back()) sorted_ = false;
        rowids_.push_back(rowid);
        // AddNew set place_ to the old rowids_.size(), so after push_back place_ names the
        // inserted row.
        read_ = file_->row(rowid);
    } else {
        const std::string what = "Cannot save the changed row in " + file_->tableWhat();
        // Only the fields in dirty_ are written, checked against read_. A false return drops the
        // change and throws RowChanged.
        if (!file_->update(rowids_[place_], dirty_, pendingValues_, read_, what))
            rowChanged("nothing was written to table " + file_->table() + " (" + changes(dirty_, pendingValues_) +
                       " dropped)");
        // The row is read again, so the next write is checked against what was just written.
        read_ = file_->row(rowids_[place_]);
    }
    dropPending();
}

// Each dropped field is notified so bound controls show the stored value again. The shipment
// number in the exception comes from read_.
void SqliteRecordset::rowChanged(const std::string& notDone) {
    const FieldMask dropped = dirty_;
    dropPending();
    for (int i = 0; i < fieldCount(); ++i)
        if (dropped & (FieldMask{1} << i)) notifyFieldChanged(i);
    throw dataaccess::RowChanged(numberText(read_.at(0)), notDone);
}

// ---- operations

void SqliteRecordset::moveToEdge(bool last) {
    // If the write fails it throws, and the cursor stays where it was.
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
    // rowCount includes a pending new row. For example, with 3 rows and a new row pending, row 3
    // is accepted: the write appends the new row at place 3 and goTo reaches it.
    if (row >= rowCount())
        throw dataaccess::Error("Table " + file_->table() + " has no row at place " + std::to_string(row) + ".");
    writePending();
    goTo(row);
    notifyCurrentChanged();
}

int SqliteRecordset::searchedField(const sqlite::ParsedCriterion& c, const std::string& criterion) const {
    for (int i = 0; i < fieldCount(); ++i)
        if (dataaccess::sameName(field(i), c.field)) return i;
    throw dataaccess::Error("The search criterion " + criterion + " names no field of table " + file_->table() + ".");
}

// Searches the whole table and stops at the first match. It does not check that the row is in this
// snapshot, and it neither moves the cursor nor writes the pending change.
bool SqliteRecordset::Exists(const std::string& criterion) {
    const sqlite::ParsedCriterion c = sqlite::parseCriterion(criterion, "search criterion");
    bool found = false;
    file_->findRowids(searchedField(c, criterion), c.value, std::numeric_limits<std::int64_t>::min(),
                      [&](std::int64_t) {
                          found = true;
                          return false;
                      });
    return found;
}

void SqliteRecordset::Find(const std::string& criterion) {
    const sqlite::ParsedCriterion c = sqlite::parseCriterion(criterion, "search criterion");
    // The criterion is parsed before the pending change is written, so a malformed criterion
    // leaves the change pending.
    const int searched = searchedField(c, criterion);

    writePending();
    const std::size_t from = place_;
    // After Delete, place_ names the row that followed the deleted one, and the search starts
    // there. The current row can itself match.
    if (at_ == At::End || from >= rowids_.size()) {
        atEnd();
        notifyCurrentChanged();
        return;
    }
    // In ascending order the first match at or after the current row is the
    // first one found from its rowid on; otherwise every match is looked at.
    std::optional<std::size_t> found;
    // For example, with rowids 10, 20, 30 and the cursor at place 1, a sorted search starts at
    // rowid 20, and a match at 30 gives place 2.
    file_->findRowids(searched, c.value, sorted_ ? rowids_[from] : std::numeric_limits<std::int64_t>::min(),
                      [&](std::int64_t rowid) {
                          const auto place = placeOf(rowid);
                          // Rows that other programs added after the snapshot have no place and
                          // are passed over.
                          if (!place || *place < from) return true;  // a row this recordset does not hold
                          if (!found || *place < *found) found = place;
                          return !sorted_;
                      });
    if (found)
        goTo(*found);
    else
        atEnd();
    notifyCurrentChanged();
}

// The new row is placed one past the snapshot. dirty_ stays 0, and the insert takes all of
// pendingValues_.
void SqliteRecordset::AddNew() {
    writePending();
    pendingValues_.assign(file_->fields().size(), dataaccess::Value{});
    dirty_ = 0;
    pending_ = Pending::NewRow;
    at_ = At::Row;
    place_ = rowids_.size();
    notifyRowsChanged();
    notifyCurrentChanged();
}

dataaccess::Value SqliteRecordset::Field(int pos) const {
    requireField(pos);
    requireRow(("read the field " + field(pos)).c_str());
    // While a change is pending, the fields read its values, so a box sees its own edit before
    // Update.
    return (pending_ != Pending::None ? pendingValues_ : read_)[static_cast<std::size_t>(pos)];
}

// The first write of an edit copies read_ into pendingValues_. Each later write marks its field in
// dirty_, which is what update writes.
void SqliteRecordset::SetField(int pos, const dataaccess::Value& value) {
    requireField(pos);
    requireRow(("write the field " + field(pos)).c_str());
    if (pending_ == Pending::None) {
        pendingValues_ = read_;
        dirty_ = 0;
        pending_ = Pending::Edit;
    }
    pendingValues_[static_cast<std::size_t>(pos)] = value;
    if (pending_ == Pending::Edit) dirty_ |= FieldMask{1} << pos;
    notifyFieldChanged(pos);
}

void SqliteRecordset::Update() { writePending(); }

void SqliteRecordset::Delete() {
    requireRow("delete the current row");
    // A new row is not in the file yet: dropping it is the whole delete.
    if (pending_ != Pending::NewRow) {
        // remove gets the rowid and the shipment number that was read. A false return leaves the
        // row in place and throws RowChanged.
        if (!file_->remove(rowids_[place_], read_.at(0), "Cannot delete the row from " + file_->tableWhat()))
            rowChanged("it was not deleted from table " + file_->table());
        // place_ is kept, so it now names the following row, while At::Deleted refuses field reads
        // and writes until the cursor moves.
        rowids_.erase(rowids_.begin() + static_cast<std::ptrdiff_t>(place_));
    }
    dropPending();
    at_ = At::Deleted;
    notifyRowsChanged();
    notifyCurrentChanged();
}

void SqliteRecordset::CancelNew() {
    if (pending_ != Pending::NewRow) return;
    dropPending();
    // The cursor goes to the end, not back to the row it stood on before AddNew.
    atEnd();
    notifyRowsChanged();
    notifyCurrentChanged();
}

void SqliteRecordset::CancelEdit() {
    if (pending_ != Pending::Edit) return;
    const FieldMask dropped = dirty_;
    dropPending();
    // Bound boxes and grids show the stored values again.
    for (int i = 0; i < fieldCount(); ++i)
        if (dropped & (FieldMask{1} << i)) notifyFieldChanged(i);
}

std::string SqliteRecordset::fieldName(int pos) const {
    requireField(pos);
    return field(pos);
}

std::size_t SqliteRecordset::rowCount() const {
    return rowids_.size() + (pending_ == Pending::NewRow ? 1 : 0);
}

std::optional<std::size_t> SqliteRecordset::position() const {
    if (at_ == At::Row) return place_;
    return std::nullopt;
}

// The current row answers from memory, pending values included; this also covers a pending new row
// at place rowids_.size(). Any other row is read from the file on each call.
dataaccess::Value SqliteRecordset::valueAt(std::size_t row, int pos) {
    requireField(pos);
    if (at_ == At::Row && row == place_)
        return (pending_ != Pending::None ? pendingValues_ : read_)[static_cast<std::size_t>(pos)];
    if (row >= rowids_.size())
        throw dataaccess::Error("Table " + file_->table() + " has no row at place " + std::to_string(row) + ".");
    return file_->row(rowids_[row])[static_cast<std::size_t>(pos)];
}

}  // namespace store
