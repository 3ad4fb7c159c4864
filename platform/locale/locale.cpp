#include "platform/locale/locale.h"

#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace locale {

QString shortDateFormat(const QLocale& loc) {
    QString f = loc.dateFormat(QLocale::ShortFormat);
    // Any run of 'y' becomes a four-digit year.
    static const QRegularExpression years(QStringLiteral("y+"));
    f.replace(years, QStringLiteral("yyyy"));
    return f;
}

QString shortDateText(const QDate& d, const QLocale& loc) { return loc.toString(d, shortDateFormat(loc)); }

std::optional<QDate> shortDateFromText(const QString& s, const QLocale& loc) {
    const QDate d = loc.toDate(s.trimmed(), shortDateFormat(loc));
    if (!d.isValid()) return std::nullopt;
    return d;
}

QDate today() { return QDate::currentDate(); }

QDate toQDate(const data::Date& d) { return QDate(d.year, d.month, d.day); }
data::Date fromQDate(const QDate& d) { return data::Date{d.year(), d.month(), d.day()}; }

namespace {
QString withSeparator(std::string plain, QChar sep) {
    QString s = QString::fromStdString(plain);
    s.replace(QLatin1Char('.'), sep);
    return s;
}

std::string plainNumber(double v) {
    if (v == 0) return "0";  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}
}  // namespace

QString numberText(double v, const QLocale& loc) {
    return withSeparator(plainNumber(v), loc.decimalPoint().isEmpty() ? QChar('.') : loc.decimalPoint().at(0));
}

QString generalFormat1057(const data::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return QString::fromStdString(*s);
    if (const auto* d = std::get_if<data::Date>(&v)) return toQDate(*d).toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto* i = std::get_if<std::int64_t>(&v)) return QString::number(*i);
    if (const auto* r = std::get_if<double>(&v)) return withSeparator(plainNumber(*r), QChar(','));
    return {};
}

std::optional<QString> defaultText(const data::Value& v, const QLocale& loc) {
    if (const auto* s = std::get_if<std::string>(&v)) return QString::fromStdString(*s);
    if (const auto* d = std::get_if<data::Date>(&v)) return shortDateText(toQDate(*d), loc);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return QString::number(*i);
    if (const auto* r = std::get_if<double>(&v)) return numberText(*r, loc);
    return std::nullopt;
}

double leadingNumber(const QString& s, bool* overflow) {
    if (overflow) *overflow = false;
    std::string num;
    bool digits = false, point = false;
    for (QChar c : s) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) continue;
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && num.empty()) {
            num += char(c.unicode());
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            num += char(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    errno = 0;
    const double v = std::strtod(num.c_str(), nullptr);
    if (overflow && (std::isinf(v) || (errno == ERANGE && std::fabs(v) > 1))) *overflow = true;
    return v;
}

}  // namespace locale
