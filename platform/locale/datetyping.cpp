/*
 * Turns a date display form into a list of parts (day, month, month or weekday name, year, literal
 * text) and checks typed text against it one character at a time. read walks the parts and the
 * text together. It reports whether the text can still become a date in this form, whether every
 * part has been read, the numbers read so far, and the literal to add once a part is complete.
 * type accepts a character only when the reading stays valid, appending that literal. It records
 * the previous length so that backspace removes the character and the added literal together. date
 * then builds a QDate, resolving two-digit years.
 */
#include "platform/locale/datetyping.h"

#include <algorithm>
#include <cstdlib>

namespace regional {

namespace {
// What a clerk may type between the parts, whichever the form shows.
bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(' ');
}
// Only ASCII digits count, so other scripts' digits are refused.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A year of two digits: of the centuries around this year, the one nearest
// it; on a tie the earlier.
int nearestYear(int twoDigits, int thisYear) {
    // Example: with this year 2040, "95" gives a candidate of 2095 (55 years away) against 1995
    // (45 away), so the result is 1995; "90" ties 2090 with 1990 at 50 years each, and the strict
    // comparison keeps the earlier, 1990.
    const int here = thisYear - thisYear % 100 + twoDigits;
    int best = here - 100;
    for (int y : {here, here + 100})
        if (std::abs(y - thisYear) < std::abs(best - thisYear)) best = y;
    return best;
}
}  // namespace

struct DateTyping::Reading {
    // valid means the text is this form or a beginning of it; open becomes false only when every
    // part has been read and no text is left.
    bool valid = false;
    bool open = true;  // the text could go on within the form
    int day = 0, month = 0, year = 0, yearDigits = 0;
    QString nextSeparator;  // the separator after a part that is complete
};

DateTyping::DateTyping(const QString& form, const QLocale& loc) : loc_(loc) {
    auto addLiteral = [this](const QString& s) {
        // Adjacent literal runs merge into one part, so a quoted piece next to a plain one forms a
        // single literal.
        if (parts_.empty() || parts_.back().kind != Kind::Literal) parts_.push_back({Kind::Literal, {}});
        Part& p = parts_.back();
        p.literal += s;
        // A literal made only of separator, space or punctuation characters may be typed as any
        // one separator character instead.
        p.separator = std::all_of(p.literal.begin(), p.literal.end(),
                                  [](QChar c) { return isSeparator(c) || c.isSpace() || c.isPunct(); });
    };
    for (qsizetype i = 0; i < form.size();) {
        const QChar c = form.at(i);
        // Example: 'de' gives the literal de, and '' gives an apostrophe; an unclosed quote takes
        // the rest of the form.
        if (c == QLatin1Char('\'')) {  // quoted text, '' for an apostrophe
            QString lit;
            for (++i; i < form.size(); ++i) {
                if (form.at(i) != QLatin1Char('\'')) {
                    lit += form.at(i);
                } else if (i + 1 < form.size() && form.at(i + 1) == QLatin1Char('\'')) {
                    lit += QLatin1Char('\'');
                    ++i;
                } else {
                    break;
                }
            }
            // This skips the closing quote; after an unclosed quote it just ends the loop.
            ++i;
            addLiteral(lit.isEmpty() ? QStringLiteral("'") : lit);
            continue;
        }
        // A run of one letter is one part: "dd.MM.yyyy" gives Day, ".", Month, ".", Year; d or M
        // runs of three or more become names, and longer than three selects long names.
        qsizetype n = 1;
        while (i + n < form.size() && form.at(i + n) == c) ++n;
        if (c == QLatin1Char('d'))
            parts_.push_back({n <= 2 ? Kind::Day : Kind::WeekdayName, {}, n > 3});
        else if (c == QLatin1Char('M'))
            parts_.push_back({n <= 2 ? Kind::Month : Kind::MonthName, {}, n > 3});
        else if (c == QLatin1Char('y'))
            parts_.push_back({Kind::Year, {}, false});
        else
            addLiteral(QString(n, c));
        i += n;
    }
}

QStringList DateTyping::names(const Part& p) const {
    const auto format = p.longName ? QLocale::LongFormat : QLocale::ShortFormat;
    QStringList out;
    // The result is 12 month names or 7 day names in this locale, 1-based in the order of the
    // call.
    if (p.kind == Kind::MonthName)
        for (int m = 1; m <= 12; ++m) out << loc_.monthName(m, format);
    else
        for (int d = 1; d <= 7; ++d) out << loc_.dayName(d, format);
    return out;
}

DateTyping::Reading DateTyping::read(const QString& text) const {
    Reading r;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        // This is the literal that follows this part, added for the clerk once the part is
        // complete.
        const QString next = i + 1 < parts_.size() && parts_[i + 1].kind == Kind::Literal ? parts_[i + 1].literal
                                                                                            : QString();
        // Text that ends before the form does is a valid beginning that stays open.
        if (pos == n) {  // the parts from here on are still to come
            r.valid = true;
            return r;
        }
        if (p.kind == Kind::Literal) {
            const QString rest = text.mid(pos, p.literal.size());
            // A literal partly typed at the end of the text is valid; a mismatch is accepted only
            // as one separator character standing for a separator literal.
            if (p.literal.startsWith(rest)) {
                if (rest.size() < p.literal.size()) {
                    r.valid = true;
                    return r;
                }
                pos += p.literal.size();
            } else if (p.separator && isSeparator(text.at(pos))) {
                ++pos;
            } else {
                return r;
            }
            continue;
        }
        // A month the form names may also be typed by its number.
        const bool named = p.kind == Kind::WeekdayName || (p.kind == Kind::MonthName && !isDigit(text.at(pos)));
        const Kind kind = p.kind == Kind::MonthName && !named ? Kind::Month : p.kind;
        if (named) {
            const QStringList all = names(p);
            auto begun = [&](qsizetype len) {
                const QString piece = text.mid(pos, len);
                for (const QString& name : all)
                    if (name.startsWith(piece, Qt::CaseInsensitive)) return true;
                return false;
            };
            qsizetype len = 0;
            while (pos + len < n && begun(len + 1)) ++len;
            if (len == 0) return r;
            const QString piece = text.mid(pos, len);
            int match = 0;
            bool longer = false;
            // match is the 1-based index of a name equal to the piece (the last such wins); longer
            // records that some other name goes on past it.
            for (int k = 0; k < all.size(); ++k) {
                if (all[k].compare(piece, Qt::CaseInsensitive) == 0)
                    match = k + 1;
                else if (all[k].startsWith(piece, Qt::CaseInsensitive))
                    longer = true;
            }
            pos += len;
            // An unfinished name is allowed only at the end of the text. A weekday name is checked
            // but never stored, so it is not compared with the date.
            if (!match && pos < n) return r;
            if (p.kind == Kind::MonthName) r.month = match;
            if (pos == n) {
                r.valid = true;
                // The literal is added only for an exact match that no longer name extends; for
                // example, "Ma" against English long month names has no match and waits.
                if (!match || longer) return r;
                r.nextSeparator = next;
            }
            continue;
        }
        // A number: up to two digits for a day or month; a year of four, or
        // of two for the century nearest today.
        const int most = kind == Kind::Year ? 4 : 2;
        int digits = 0, v = 0;
        // At most two digits are read for a day or month and four for a year; a run of digits
        // beyond that starts the next part.
        while (pos < n && digits < most && isDigit(text.at(pos))) {
            v = v * 10 + (text.at(pos).unicode() - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) return r;
        const bool full = digits == most;
        // A lone "0" at the end may become "05", but "00", or 0 followed by more text, is refused.
        if (kind != Kind::Year && v == 0 && (full || pos < n)) return r;  // no day or month 0
        // A year followed by more text must have two or four digits; "202-" in a yyyy-MM-dd form
        // is refused, while "20-" is read as a two-digit year.
        if (kind == Kind::Year && !full && digits != 2 && pos < n) return r;
        if (kind == Kind::Day) {
            // Bounds are checked per part only: after "4", typing "5" gives 45 and is refused,
            // while 31 in a 30-day month passes here and fails later in date.
            if (v > 31) return r;
            r.day = v;
        } else if (kind == Kind::Month) {
            if (v > 12) return r;
            r.month = v;
        } else {
            r.year = v;
            r.yearDigits = digits;
        }
        if (pos == n) {
            r.valid = true;
            // The literal is added only after the full count of digits: with "dd.", typing "04"
            // becomes "04.", but "4" waits for the clerk to type the separator.
            if (!full) return r;
            r.nextSeparator = next;
        }
    }
    // Text left over after the last part makes the text invalid.
    if (pos < n) return r;
    r.valid = true;
    r.open = false;
    return r;
}

bool DateTyping::type(QChar c) {
    QString candidate = text_ + c;
    const Reading r = read(candidate);
    if (!r.valid) return false;
    // Example: from "0", typing '4' records length 1 and gives "04."; backspace then truncates
    // back to "0".
    before_.push_back(text_.size());
    text_ = candidate + r.nextSeparator;
    return true;
}

void DateTyping::backspace() {
    // With no recorded step, there is nothing to undo.
    if (before_.empty()) return;
    text_.truncate(before_.back());
    before_.pop_back();
}

void DateTyping::clear() {
    text_.clear();
    before_.clear();
}

std::optional<QDate> DateTyping::date(const QDate& today) const {
    const Reading r = read(text_);
    // A day, a month and a year of exactly two or four digits are all required; a three-digit year
    // gives no date.
    if (!r.valid || !r.day || !r.month || (r.yearDigits != 4 && r.yearDigits != 2)) return std::nullopt;
    const QDate d(r.yearDigits == 2 ? nearestYear(r.year, today.year()) : r.year, r.month, r.day);
    // QDate refuses impossible days such as 31 in a 30-day month.
    if (!d.isValid()) return std::nullopt;
    return d;
}

// With a yyyy form, "04.05.24" already gives a date but stays open because two more year digits
// may follow, so it is not yet finished.
bool DateTyping::finished() const { return date().has_value() && !read(text_).open; }

}  // namespace regional
