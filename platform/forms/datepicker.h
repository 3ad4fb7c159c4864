// The date picker of the windows and report dialogs.
#pragma once

#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QString>

#include "platform/locale/datetyping.h"

namespace forms {

// A date field: one calendar date, shown in the system's short-date form
// (or that of the locale given). The clerk types a whole date in that form,
// separators included, and the picker takes it once its last part is
// complete, or on leaving the picker; a date that does not come together is
// dropped and the picker keeps its date. The arrow keys step the day, month
// or year, the button opens the calendar; Tab leaves the picker at once.
class DatePicker : public QDateEdit {
public:
    explicit DatePicker(QWidget* parent = nullptr, const QLocale& loc = QLocale::system());
    QDate Value() const { return date(); }
    void setValue(const QDate& d);
    // A date given as text in the short-date form; throws dataaccess::Error when
    // the text is no date.
    void setValue(const QString& shortDateText);
    // Today by the system clock, given as its short-date text.
    void setToday();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    // Ends a date being typed: takes it when it is whole, then shows the
    // date the picker holds.
    void endTyping();
    void showText(const QString& text);

    regional::DateTyping typing_;
};

}  // namespace forms
