/*
 * Turns dates and numbers into text in the locale's forms, and reads them back. The short-date
 * form feeds both shortDateText and shortDateFromText, so a date written by one reads back through
 * the other. Numbers are written by plainNumber, which ignores the C library's locale.
 * withSeparator then swaps its point for the wanted decimal separator. leadingNumber reads the
 * other way and takes only '.' as a point.
 */
#include "platform/locale/locale.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string>

namespace regional {

QString shortDateFormat(const QLocale& loc) {
    QString f = loc.dateFormat(QLocale::ShortFormat);
    // Any run of 'y' becomes a four-digit year.
    static const QRegularExpression years(QStringLiteral("y+"));
    f.replace(years, QStringLiteral("yyyy"));
    return f;
}

QString shortDateText(const QDate& d, const QLocale& loc) { return loc.toString(d, shortDateFormat(loc)); }

std::optional<QDate> shortDateFromText(const QString& s, const QLocale& loc) {
    // Blanks around the text are dropped before reading; any other mismatch with the form gives an
    // invalid date and so nullopt.
    const QDate d = loc.toDate(s.trimmed(), shortDateFormat(loc));
    if (!d.isValid()) return std::nullopt;
    return d;
}

QDate today() { return QDate::currentDate(); }

QDate toQDate(const dataaccess::Date& d) { return QDate(d.year, d.month, d.day); }
dataaccess::Date fromQDate(const QDate& d) { return dataaccess::Date{d.year(), d.month(), d.day()}; }

namespace {
QString withSeparator(std::string plain, QChar sep) {
    QString s = QString::fromStdString(plain);
    // plainNumber writes at most one point, so 2.5 with a comma separator becomes "2,5".
    s.replace(QLatin1Char('.'), sep);
    return s;
}

// Always with a point: the C library's number locale, which the toolkit
// takes from the environment, has no say in it.
std::string plainNumber(double v) {
    if (v == 0) return "0";  // no "-0"
    char buf[64];
    // Fifteen significant digits in general form: 0.1 gives "0.1" and not the longer digits of its
    // binary value, and trailing zeros are not written.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}
}  // namespace

QString numberText(double v, const QLocale& loc) {
    // A locale with an empty decimal point falls back to '.'; of a longer one only the first
    // character is used.
    return withSeparator(plainNumber(v), loc.decimalPoint().isEmpty() ? QChar('.') : loc.decimalPoint().at(0));
}

QString generalFormat1057(const dataaccess::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return QString::fromStdString(*s);
    // A fixed form, whatever the system locale.
    if (const auto* d = std::get_if<dataaccess::Date>(&v)) return toQDate(*d).toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto* i = std::get_if<std::int64_t>(&v)) return QString::number(*i);
    // A decimal comma with no grouping: 1234.5 gives "1234,5".
    if (const auto* r = std::get_if<double>(&v)) return withSeparator(plainNumber(*r), QChar(','));
    // A value of any other alternative prints as the empty text.
    return {};
}

std::optional<QString> defaultText(const dataaccess::Value& v, const QLocale& loc) {
    if (const auto* s = std::get_if<std::string>(&v)) return QString::fromStdString(*s);
    if (const auto* d = std::get_if<dataaccess::Date>(&v)) return shortDateText(toQDate(*d), loc);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return QString::number(*i);
    if (const auto* r = std::get_if<double>(&v)) return numberText(*r, loc);
    // Unlike generalFormat1057, no value gives nullopt here, not the empty text.
    return std::nullopt;
}

double leadingNumber(const QString& s, bool* overflow) {
    if (overflow) *overflow = false;
    std::string num;
    bool sign = false, negative = false, digits = false, point = false, wholePart = false;
    // Example: " -12.5kg" skips the blank, takes the sign, reads "12.5" and stops at 'k', giving
    // -12.5. "1 2" gives 12, since blanks are skipped even between digits.
    for (QChar c : s) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) continue;
        // A sign counts only once and only before the first digit or point; a later sign ends the
        // number.
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && !sign && num.empty()) {
            sign = true;
            negative = c == QLatin1Char('-');
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            num += char(c.unicode());
            digits = true;
            // wholePart marks a non-zero digit before the point, that is a value of at least 1,
            // which tells overflow from underflow below.
            if (!point && c != QLatin1Char('0')) wholePart = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += '.';
            point = true;
        } else {
            break;
        }
    }
    // A sign or point without digits, such as "-" or ".", gives 0.
    if (!digits) return 0;
    // "." is the decimal point whatever the locale: from_chars knows no other.
    double v = 0;
    const auto r = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the range: a number of 1 or more overflows, a smaller one is 0.
        v = wholePart ? HUGE_VAL : 0;
        if (wholePart && overflow) *overflow = true;
    }
    return negative ? -v : v;
}

}  // namespace regional
