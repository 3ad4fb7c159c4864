// The date picker of the windows and report dialogs.
#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

namespace forms {

// A date field: one calendar date, shown in the system's short-date form.
class DatePicker : public QDateEdit {
public:
    explicit DatePicker(QWidget* parent = nullptr);
    QDate Value() const { return date(); }
    void setValue(const QDate& d) { setDate(d); }
    // A date given as text in the short-date form; throws data::Error when
    // the text is no date.
    void setValue(const QString& shortDateText);
    // Today by the system clock, given as its short-date text.
    void setToday();

protected:
    // Tab leaves the picker as it leaves any control: the day, month and year
    // are stepped with the arrow keys, not with Tab.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace forms
