// A date typed key by key in the short-date form (Qt Core only).
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

#include "platform/locale/locale.h"

namespace regional {

// What a clerk types into a date picker: the parts of the form in their
// order, separated by the form's separators or by any of "/", ".", "-" and a
// space; a day or month of one or two digits, a year of four digits or of
// two (the year of that century nearest today), a month name by its letters
// in any case or by its number. A part that has all its digits (or a name no
// longer name begins with) brings the form's separator after it along, so
// "03/02/2026" and "03022026" give the same text.
class DateTyping {
public:
    explicit DateTyping(const QString& form = shortDateFormat(), const QLocale& loc = QLocale::system());

    // Adds a character; false, and nothing changes, where it cannot
    // continue a date in the form.
    bool type(QChar c);
    // Takes back the last character accepted, with a separator it brought.
    void backspace();
    void clear();

    const QString& text() const { return text_; }
    bool empty() const { return text_.isEmpty(); }
    // The date typed when every part is there and they make a calendar date.
    std::optional<QDate> date(const QDate& today = regional::today()) const;
    // A date whose last part can take no further character.
    bool finished() const;

private:
    enum class Kind { Literal, Day, Month, Year, MonthName, WeekdayName };
    struct Part {
        Kind kind;
        QString literal;
        bool longName = false;
        bool separator = false;  // a literal that any separator may stand for
    };
    struct Reading;
    Reading read(const QString& text) const;
    QStringList names(const Part& p) const;

    std::vector<Part> parts_;
    QLocale loc_;
    QString text_;
    std::vector<qsizetype> before_;  // the text's length before each character accepted
};

}  // namespace regional
