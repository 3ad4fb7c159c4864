// The date picker of the windows and report dialogs.
#pragma once

#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QString>
#include <optional>

#include "platform/locale/datetyping.h"

namespace forms {

// A date field: one calendar date, shown in the system's short-date form
// (or that of the locale given). The clerk types a whole date, separators
// included (see regional::DateTyping), and the picker takes it once its last
// part is complete, or when the typing ends: Tab, Enter, a click elsewhere
// in the window, an access key. Modifier and dead keys pressed alone change
// nothing. A text that is no whole date when the typing ends stays, with
// the focus, and the picker beeps; Escape gives back the date it held. The
// arrow keys step the day, month or year, the button opens the calendar.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr, const QLocale& loc = QLocale::system());
    QDate Value() const { return date(); }
    void setValue(const QDate& d);
    // A date given as text in the short-date form; throws dataaccess::Error when
    // the text is no date.
    void setValue(const QString& shortDateText);
    // Today by the system clock, given as its short-date text.
    void setToday();
    // Ends the typing for a step that uses the date: true when the picker
    // now shows the date it holds; false, with the text kept, the focus
    // brought back and a beep, when the text typed is no whole date.
    bool takeTypedDate();

signals:
    // The typing could not end: the text is no whole date (after the beep).
    void typingRefused();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    // What a key does to the typing: a modifier or dead key alone nothing,
    // a character adds to it, Backspace takes back, Escape gives back the
    // date held; any other key ends it.
    enum class KeyRole { Helper, Character, Backspace, Escape, Other };
    KeyRole keyRole(const QKeyEvent* e) const;
    // Ends a date being typed: takes it when it is whole and shows the date
    // the picker holds; false, and the text stays, when it is no date.
    bool endTyping();
    // The date typed, when it is whole and within the picker's range.
    std::optional<QDate> typedDate() const;
    void refuse();
    void typeText(const QString& text);
    void showText(const QString& text);

    regional::DateTyping typing_;
};

}  // namespace forms
