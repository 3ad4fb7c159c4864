// Field values and failures of the data-access layer. Plain C++: the store
// and the windows share these without either knowing the other.
#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

namespace dataaccess {

// A calendar date without time of day.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const Date&) const = default;
    bool valid() const;
    std::string iso() const;                          // YYYY-MM-DD
    static bool fromIso(const std::string& s, Date& out);
};

// No value (monostate), text (UTF-8), date, integer or real number.
using Value = std::variant<std::monostate, std::string, Date, std::int64_t, double>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }
inline Value text(std::string s) { return Value{std::move(s)}; }

// Field names compare without regard to case.
bool sameName(const std::string& a, const std::string& b);

// Every failure of the store or of a conversion carries its own text, which
// the window shows as it stands.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dataaccess
