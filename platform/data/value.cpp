/*
 * Checks dates, writes them as YYYY-MM-DD text and reads them back, and compares field names byte
 * by byte ignoring case. Date::fromIso touches its output only after the text has passed the
 * shape, digit and calendar checks.
 */
#include "platform/data/value.h"

#include <cctype>
#include <cstdio>

namespace dataaccess {

namespace {
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must be 1 to 12, which valid() checks before calling. February of 2000 gives 29;
    // February of 1900 gives 28, since 1900 divides by 100 but not by 400.
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}
}  // namespace

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool Date::valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysIn(year, month);
}

std::string Date::iso() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

bool Date::fromIso(const std::string& s, Date& out) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    // Only digits reach stoi here, so it cannot throw. A day 31 in month 04 still fails valid()
    // below.
    Date d{std::stoi(s.substr(0, 4)), std::stoi(s.substr(5, 2)), std::stoi(s.substr(8, 2))};
    if (!d.valid()) return false;
    out = d;
    return true;
}

}  // namespace dataaccess
