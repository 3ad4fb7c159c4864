// Dates and numbers as the counter's system shows them (Qt Core only).
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

#include "platform/data/value.h"

namespace regional {

// The system's short-date form: the locale's short date format with a
// two-digit year widened to four, so every date survives text and back.
QString shortDateFormat(const QLocale& loc = QLocale::system());
QString shortDateText(const QDate& d, const QLocale& loc = QLocale::system());
// nullopt when the text is no date in that form.
std::optional<QDate> shortDateFromText(const QString& s, const QLocale& loc = QLocale::system());

// Today by the system clock, without time of day.
QDate today();

QDate toQDate(const dataaccess::Date& d);
dataaccess::Date fromQDate(const QDate& d);

// The general format of locale 1057 (Indonesian), used by grids and reports:
// text as stored, dates dd/MM/yyyy, numbers with a decimal comma, no value
// as the empty text.
QString generalFormat1057(const dataaccess::Value& v);

// The default text form of a value (what a text box receives): text as it
// stands, a date in the short-date form, a number by numberText. No value
// has no text: nullopt.
std::optional<QString> defaultText(const dataaccess::Value& v, const QLocale& loc = QLocale::system());

// A number as plain decimal text with at most 15 significant digits, no
// trailing zeros, the locale's decimal separator, no grouping.
QString numberText(double v, const QLocale& loc = QLocale::system());

// The leading number of a text: blanks, tabs and line feeds ignored
// anywhere, an optional sign, digits with at most one '.', reading stops at
// the first character that cannot continue the number; no number gives 0.
// Sets overflow when the number lies beyond the range of a double.
double leadingNumber(const QString& s, bool* overflow = nullptr);

}  // namespace regional
