// The controls the windows share: key-press hook, places in twips, the text
// box bound to a field, the grid bound to a recordset; the date picker has
// its own header, the builders of controls theirs (build.h).
#pragma once

#include <QAbstractTableModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <set>
#include <string>

#include "platform/data/recordset.h"
#include "platform/forms/datepicker.h"
#include "platform/forms/form.h"

namespace forms {

// 15 twips make one pixel at the standard screen resolution.
constexpr int Px(int twips) { return (twips * 2 + 15) / 30; }
// Places a control at left, top, width, height given in twips.
void PlaceTw(QWidget* w, int left, int top, int width, int height);
// Gives a window a client area of width by height twips.
void ClientSizeTw(QWidget* w, int width, int height);
// The character code a KeyPress handler receives for Enter (Return or the
// keypad's Enter).
constexpr int kEnter = 13;

// Calls handler with the character code of every key pressed in control
// (kEnter for Enter) before the control handles the key, which then reaches
// the control unchanged.
void OnKeyPress(QWidget* control, std::function<void(int keyAscii)> handler);
// The same with a window's handler, e.g. OnKeyPress(txtBerat, this, &frmData::txtBerat_KeyPress).
template <class Window>
void OnKeyPress(QWidget* control, Window* window, void (Window::*handler)(int keyAscii)) {
    OnKeyPress(control, [window, handler](int keyAscii) { (window->*handler)(keyAscii); });
}

// Enter moves the focus to next.
void focusOnEnter(int keyAscii, QWidget* next);

// A one-line text box bound to one field of a recordset. It shows that field
// of the current row; text typed or set by code goes into the field when the
// recordset next writes its pending change.
class BoundTextBox : public QLineEdit, public dataaccess::RecordsetListener, public Binding {
public:
    explicit BoundTextBox(QWidget* parent = nullptr);
    ~BoundTextBox() override;
    void bind(dataaccess::Recordset& rs, int field);
    void unbind() override;
    // Shows its field of the current row again: a text not yet in the field
    // is dropped, so that no later write puts it there.
    void dropText() { showRow(); }

    void commitBoundText(dataaccess::Recordset&) override;
    void currentChanged(dataaccess::Recordset&) override;
    void fieldChanged(dataaccess::Recordset&, int pos) override;

private:
    void showRow();
    dataaccess::Recordset* rs_ = nullptr;
    int field_ = 0;
    bool showing_ = false;
    bool changed_ = false;
};

// Rows of a recordset for a table view: every row in recordset order, all
// fields headed by their names, values in the general format of locale 1057.
// Rows are read when shown.
class RecordsetModel : public QAbstractTableModel, public dataaccess::RecordsetListener {
public:
    explicit RecordsetModel(QObject* parent = nullptr);
    ~RecordsetModel() override;
    void bind(dataaccess::Recordset* rs);
    dataaccess::Recordset* recordset() const { return rs_; }
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void currentChanged(dataaccess::Recordset&) override;
    void fieldChanged(dataaccess::Recordset&, int pos) override;
    void rowsChanged(dataaccess::Recordset&) override;

    std::function<void()> onCurrentChanged;  // the grid marks the row

private:
    void rowUnreadable(int row, const std::string& failure) const;
    void forgetFailures();
    dataaccess::Recordset* rs_ = nullptr;
    int rows_ = 0, cols_ = 0;
    // Rows whose reading failed since the rows were last shown anew; their
    // cells stay empty, and the failure is told once.
    mutable std::set<int> unreadable_;
    mutable bool told_ = false;
};

// A grid bound to a command: caption bar above a read-only table. A click on a
// line makes that row current (a move: the pending change is written first).
class DataGrid : public QWidget, public Binding {
public:
    explicit DataGrid(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    void bind(dataaccess::Recordset& rs);
    void unbind() override;
    // Shows the recordset's rows anew.
    void Refresh();
    QTableView* view() const { return view_; }
    RecordsetModel* model() const { return model_; }

private:
    void markCurrent();
    void rowChosen(int row);
    QLabel* caption_;
    QTableView* view_;
    RecordsetModel* model_;
    bool marking_ = false;
};

}  // namespace forms
