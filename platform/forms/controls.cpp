/*
 * Holds the controls that follow a recordset through its listener calls. Before a write, a
 * BoundTextBox puts the text typed since it last showed the row into its field. After a move or a
 * change, the box and the grid's model show the row anew. RecordsetModel reads cells only when the
 * view paints them, and it keeps row and column counts that change only on bind or refresh.
 * DataGrid keeps the view's current line on the recordset's row. Its marking_ flag tells line
 * changes made by code apart from clicks, and only clicks become MoveTo calls.
 */
#include "platform/forms/controls.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>
#include <QVBoxLayout>

#include "platform/locale/locale.h"

namespace forms {

// Each twip value goes through Px, which rounds to the nearest pixel. 1500 twips gives
// (3000+15)/30 = 100 pixels, and 100 twips gives 215/30 = 7.
void PlaceTw(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void ClientSizeTw(QWidget* w, int width, int height) { w->resize(Px(width), Px(height)); }

namespace {
class KeyPressHook : public QObject {
public:
    // The hook is a child of the control, so Qt deletes it with the control.
    KeyPressHook(QWidget* control, std::function<void(int)> handler)
        : QObject(control), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        int code = 0;
        // Return and keypad Enter both give kEnter. Other keys give the UTF-16 code of their
        // text's first character. Keys without text, such as arrows, give 0 and call no handler.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            code = kEnter;
        else if (!ke->text().isEmpty())
            code = ke->text().at(0).unicode();
        if (code) handler_(code);
        return false;  // the key reaches the control unchanged
    }

private:
    std::function<void(int)> handler_;
};
}  // namespace

void OnKeyPress(QWidget* control, std::function<void(int)> handler) {
    // Each call adds one more hook. None is ever removed here.
    control->installEventFilter(new KeyPressHook(control, std::move(handler)));
}

void focusOnEnter(int keyAscii, QWidget* next) {
    // Any code other than kEnter does nothing, so a KeyPress handler can pass every key here.
    if (keyAscii == kEnter) next->setFocus();
}

// ---- bound text box

BoundTextBox::BoundTextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        // showing_ is true only while showRow sets the text. So only typing or a setText from
        // other code marks the box as changed.
        if (!showing_) changed_ = true;
    });
}

BoundTextBox::~BoundTextBox() { unbind(); }

void BoundTextBox::bind(dataaccess::Recordset& rs, int field) {
    // The box listens to at most one recordset. Unbinding first also drops text typed for the old
    // one.
    unbind();
    rs_ = &rs;
    field_ = field;
    rs.addListener(this);
    showRow();
}

void BoundTextBox::unbind() {
    if (rs_) rs_->removeListener(this);
    rs_ = nullptr;
    changed_ = false;
}

void BoundTextBox::showRow() {
    QString t;
    // Without a current row (at the end or after a delete) the box shows nothing. It also shows
    // nothing when defaultText gives no text for the value.
    if (rs_ && rs_->position()) {
        auto v = regional::defaultText(rs_->Field(field_));
        if (v) t = *v;
    }
    showing_ = true;
    setText(t);
    showing_ = false;
    // Clearing here is what lets dropText throw away unwritten text.
    changed_ = false;
}

void BoundTextBox::commitBoundText(dataaccess::Recordset& rs) {
    // Without a current row nothing is written, and the text stays marked as changed.
    if (!changed_ || !rs.position()) return;
    // The value is always stored as text, whatever the field holds.
    rs.SetField(field_, dataaccess::text(text().toStdString()));
    changed_ = false;
}

void BoundTextBox::currentChanged(dataaccess::Recordset&) { showRow(); }

void BoundTextBox::fieldChanged(dataaccess::Recordset&, int pos) {
    if (pos == field_) showRow();
}

// ---- grid model

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

// Removes the listener, so the recordset never calls a deleted model.
RecordsetModel::~RecordsetModel() { bind(nullptr); }

void RecordsetModel::bind(dataaccess::Recordset* rs) {
    beginResetModel();
    if (rs_) rs_->removeListener(this);
    rs_ = rs;
    if (rs_) rs_->addListener(this);
    // rowCount and columnCount answer from these cached counts. A grown recordset therefore shows
    // its new rows only after bind or refresh.
    rows_ = rs_ ? static_cast<int>(rs_->rowCount()) : 0;
    cols_ = rs_ ? rs_->fieldCount() : 0;
    forgetFailures();
    endResetModel();
}

void RecordsetModel::forgetFailures() {
    unreadable_.clear();
    told_ = false;
}

void RecordsetModel::refresh() {
    beginResetModel();
    rows_ = rs_ ? static_cast<int>(rs_->rowCount()) : 0;
    forgetFailures();
    endResetModel();
    // The reset clears the view's current line, so the grid marks the row again.
    if (onCurrentChanged) onCurrentChanged();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    // A row past the cached count, for instance one added before a refresh, shows empty.
    if (!rs_ || role != Qt::DisplayRole || index.row() >= rows_) return {};
    if (unreadable_.contains(index.row())) return {};
    try {
        return regional::generalFormat1057(rs_->valueAt(static_cast<std::size_t>(index.row()),
                                                      index.column()));
    } catch (const std::exception& e) {
        rowUnreadable(index.row(), e.what());
        return {};
    }
}

// Cells are read while the grid paints, where no message box may open: the
// first failure is told once painting is over, the others not until the
// rows are shown anew. The row is not asked again meanwhile.
void RecordsetModel::rowUnreadable(int row, const std::string& failure) const {
    unreadable_.insert(row);
    if (told_) return;
    told_ = true;
    // The call is queued, so ReportError runs after painting returns to the event loop. The text
    // is captured by value because the exception is gone by then.
    QMetaObject::invokeMethod(
        const_cast<RecordsetModel*>(this), [failure] { ReportError(dataaccess::Error(failure)); },
        Qt::QueuedConnection);
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || !rs_) return {};
    // Rows carry no heading text.
    if (o == Qt::Horizontal) return QString::fromStdString(rs_->fieldName(section));
    return {};
}

void RecordsetModel::currentChanged(dataaccess::Recordset&) {
    // A changed row count (say 10 becoming 11 after AddNew) resets the model. Otherwise only the
    // mark moves.
    if (rs_ && static_cast<int>(rs_->rowCount()) != rows_)
        refresh();
    else if (onCurrentChanged)
        onCurrentChanged();
}

void RecordsetModel::fieldChanged(dataaccess::Recordset&, int pos) {
    if (!rs_ || !rs_->position()) return;
    const int row = static_cast<int>(*rs_->position());
    // Only that one cell repaints.
    if (row < rows_) emit dataChanged(index(row, pos), index(row, pos));
}

void RecordsetModel::rowsChanged(dataaccess::Recordset&) { refresh(); }

// ---- grid

namespace {
// The focus arriving in the grid (by Tab or from code) chooses no row: the
// table view would make its first line current, which is a move.
class GridView : public QTableView {
public:
    GridView(QWidget* parent, std::function<void(bool)> arriving)
        : QTableView(parent), arriving_(std::move(arriving)) {}

protected:
    void focusInEvent(QFocusEvent* e) override {
        // While the focus arrives, marking_ is true, so the line the view picks is not taken as a
        // click. Afterwards, the recordset's own row is marked.
        arriving_(true);
        QTableView::focusInEvent(e);
        arriving_(false);
    }

    // A press where no line is (below the last one) chooses nothing: the
    // view would take the mark off the current row. The focus still comes.
    void mousePressEvent(QMouseEvent* e) override {
        // The flag is kept so that the move and the release of the same press are swallowed too.
        offLines_ = !indexAt(e->position().toPoint()).isValid();
        if (offLines_) {
            e->accept();
            return;
        }
        QTableView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Dragging from below the lines would otherwise select one.
        if (offLines_ && (e->buttons() & Qt::LeftButton)) return;
        QTableView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The flag is reset here for the next press.
        if (std::exchange(offLines_, false)) {
            e->accept();
            return;
        }
        QTableView::mouseReleaseEvent(e);
    }

private:
    std::function<void(bool)> arriving_;
    bool offLines_ = false;
};
}  // namespace

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), caption_(new QLabel(this)),
      view_(new GridView(this, [this](bool arriving) {
          marking_ = arriving;
          if (!arriving) markCurrent();
      })),
      model_(new RecordsetModel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setAutoFillBackground(true);
    QPalette pal = caption_->palette();
    // The caption bar takes the grid's Mid colour.
    pal.setColor(QPalette::Window, palette().color(QPalette::Mid));
    caption_->setPalette(pal);
    layout->addWidget(caption_);
    layout->addWidget(view_);

    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setTabKeyNavigation(false);
    view_->setWordWrap(false);
    // Nothing is ever sized to its contents: on a decade of rows that freezes.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is fixed at the font's line height plus 4 pixels. Column width is Px(1500), which
    // is 100 pixels.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setDefaultSectionSize(Px(1500));
    // Headings keep the plain face whatever line is marked.
    view_->horizontalHeader()->setHighlightSections(false);
    view_->verticalHeader()->setHighlightSections(false);
    // Focus given to the grid goes to the table.
    setFocusProxy(view_);
    setFocusPolicy(Qt::StrongFocus);

    model_->onCurrentChanged = [this] { markCurrent(); };
    // A click on another line changes the view's current row, which is the
    // move; the view's current row always follows the recordset, so a click
    // on the marked line moves nothing (and a refused move is not retried by
    // the release of the same click).
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur, const QModelIndex&) {
                // marking_ is true whenever code moves the current line, so only user choices
                // reach rowChosen.
                if (!marking_ && cur.isValid()) rowChosen(cur.row());
            });
}

void DataGrid::setCaption(const QString& c) { caption_->setText(c); }

void DataGrid::bind(dataaccess::Recordset& rs) {
    model_->bind(&rs);
    // The model reset cleared the view's current line.
    markCurrent();
}

void DataGrid::unbind() { model_->bind(nullptr); }

void DataGrid::Refresh() { model_->refresh(); }

void DataGrid::markCurrent() {
    dataaccess::Recordset* rs = model_->recordset();
    marking_ = true;
    // A row beyond the cached count, not yet refreshed, leaves nothing marked.
    if (rs && rs->position() && static_cast<int>(*rs->position()) < model_->rowCount()) {
        const QModelIndex i = model_->index(static_cast<int>(*rs->position()),
                                            std::max(0, view_->currentIndex().column()));
        view_->selectionModel()->setCurrentIndex(
            i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_->scrollTo(i);
    } else {
        view_->selectionModel()->clearSelection();
        // Clearing the current index means a later click on any line counts as a change.
        view_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    marking_ = false;
}

void DataGrid::rowChosen(int row) {
    dataaccess::Recordset* rs = model_->recordset();
    if (!rs) return;
    if (rs->position() && static_cast<int>(*rs->position()) == row) return;
    try {
        // MoveTo writes the pending change first. If that throws, the failure is shown.
        rs->MoveTo(static_cast<std::size_t>(row));
    } catch (const std::exception& e) {
        ReportError(e);
    }
    // Runs even after a failure, so the mark returns from the clicked line to the row the
    // recordset actually holds.
    markCurrent();
}

}  // namespace forms
