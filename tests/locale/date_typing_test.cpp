// A whole date typed key by key in the short-date forms the counter meets.
#include <gtest/gtest.h>

#include <optional>

#include "platform/locale/datetyping.h"
#include "tests/support/support.h"

namespace {

// The four short-date forms tried: Indonesian day first with "/", US month first, German with
// dots, and C, which the cases type with a month name.
const QLocale kIndonesian(QLocale::Indonesian, QLocale::Indonesia);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kC = QLocale::c();

// One typing case: the keys go in one at a time, "shown" is the text left afterwards, "date" is
// nullopt when the text is no whole date, and "finished" tells whether no further key can change
// it.
struct Typed {
    const char* name;
    QLocale loc;
    const char* keys;   // as the clerk types them
    const char* shown;  // what stands in the box afterwards
    std::optional<QDate> date;
    bool finished;
};

}  // namespace

TEST(DateTyping, WholeDatesInEachForm) {
    const QDate feb3(2026, 2, 3);
    const std::vector<Typed> cases{
        {"id two digits", kIndonesian, "03/02/2026", "03/02/2026", feb3, true},
        {"id one digit", kIndonesian, "3/2/2026", "3/2/2026", feb3, true},
        {"id no separators", kIndonesian, "03022026", "03/02/2026", feb3, true},
        {"id day then separator", kIndonesian, "03/2/2026", "03/2/2026", feb3, true},
        {"id end of month", kIndonesian, "31/01/2026", "31/01/2026", QDate(2026, 1, 31), true},
        {"id leap day", kIndonesian, "29/02/2028", "29/02/2028", QDate(2028, 2, 29), true},
        {"id no leap day", kIndonesian, "29/02/2026", "29/02/2026", std::nullopt, false},
        {"id year unfinished", kIndonesian, "3/2/202", "3/2/202", std::nullopt, false},
        {"id the German dots", kIndonesian, "3.2.2026", "3.2.2026", feb3, true},
        {"id dashes and blanks", kIndonesian, "3-2 2026", "3-2 2026", feb3, true},
        {"id separator after one brought", kIndonesian, "03.02.2026", "03/02/2026", feb3, true},
        {"id two separators", kIndonesian, "3//2/2026", "3/2/2026", feb3, true},
        {"id day 32 and month 13", kIndonesian, "32/13/2026", "3/1/2026", QDate(2026, 1, 3), true},
        {"id no day 0", kIndonesian, "0/3/2026", "03/2", std::nullopt, false},
        {"id beyond the date", kIndonesian, "03/02/2026/1", "03/02/2026", feb3, true},
        {"US month first", kUs, "2/3/2026", "2/3/2026", feb3, true},
        {"US two digits", kUs, "02/03/2026", "02/03/2026", feb3, true},
        {"German dots", kGerman, "3.2.2026", "3.2.2026", feb3, true},
        {"German two digits", kGerman, "03.02.2026", "03.02.2026", feb3, true},
        {"German slashes", kGerman, "3/2/2026", "3/2/2026", feb3, true},
        {"C month name", kC, "3 Feb 2026", "3 Feb 2026", feb3, true},
        {"C name in small letters", kC, "3 feb 2026", "3 feb 2026", feb3, true},
        {"C two-digit day", kC, "03 Feb 2026", "03 Feb 2026", feb3, true},
        {"C name without blanks", kC, "03Feb2026", "03 Feb 2026", feb3, true},
        {"C name unknown", kC, "3 Fex 2026", "3 Fe", std::nullopt, false},
        {"C month by its number", kC, "3/2/2026", "3/2/2026", feb3, true},
        {"C month of two digits", kC, "03/02/2026", "03 02 2026", feb3, true},
        {"C capital name", kC, "3-FEB-2026", "3-FEB 2026", feb3, true},
        {"C name begun", kC, "3 Ju", "3 Ju", std::nullopt, false},
    };
    // Each case gets a fresh typer for its locale's short format. Traced examples: "03022026"
    // shows "03/02/2026" because a separator is added after a day or month of two digits. In
    // "32/13/2026", the 2 of 32 and the 3 of 13 are refused, since no day 32 or month 13 exists,
    // leaving "3/1/2026". In "0/3/2026", "/" after 0 is refused (no day 0), so 3 makes day "03".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        regional::DateTyping t(regional::shortDateFormat(c.loc), c.loc);
        for (QChar k : QString::fromUtf8(c.keys)) t.type(k);
        EXPECT_EQ(t.text().toStdString(), c.shown);
        EXPECT_EQ(t.date(), c.date);
        EXPECT_EQ(t.finished(), c.finished);
    }
}

TEST(DateTyping, EveryDayOfTwoYearsTypedInEachForm) {
    for (const QLocale& loc : {kIndonesian, kUs, kGerman, kC}) {
        SCOPED_TRACE(loc.name().toStdString());
        int failures = 0;
        // Covers 2028-02-29, and every date in both the locale's own text and its one-digit form.
        // It stops after five failing dates per locale to keep the output short.
        for (QDate d(2027, 1, 1); d <= QDate(2028, 12, 31) && failures < 5; d = d.addDays(1)) {
            for (const QString& text : {regional::shortDateText(d, loc), testing_support::shortDateOneDigit(d, loc)}) {
                regional::DateTyping t(regional::shortDateFormat(loc), loc);
                for (QChar k : text) t.type(k);
                if (t.text() != text || t.date() != d || !t.finished()) {
                    ++failures;
                    ADD_FAILURE() << text.toStdString();
                }
            }
        }
    }
}

// Typing "03" brings the "/" with it, so one backspace removes the 3 together with that separator.
// The final backspace, on text already empty, must be harmless.
TEST(DateTyping, BackspaceTakesBackAKeyWithTheSeparatorItBrought) {
    regional::DateTyping t(QStringLiteral("dd/MM/yyyy"), kIndonesian);
    for (QChar k : QStringLiteral("03")) t.type(k);
    EXPECT_EQ(t.text(), "03/");
    t.backspace();
    EXPECT_EQ(t.text(), "0");
    // type returns false for a refused key, as the "/" after "04/" shows.
    EXPECT_TRUE(t.type('4'));
    EXPECT_FALSE(t.type('/')) << "the separator is there already";
    EXPECT_EQ(t.text(), "04/");
    t.backspace();
    t.backspace();
    t.backspace();
    EXPECT_TRUE(t.empty());
}

// In "2026-02-3" the day may still take a second digit. '4' is refused because 34 is no day. '1'
// is taken because 31 is a day of some month, but February has none, so date() turns nullopt.
TEST(DateTyping, ADayLastFormIsWholeBeforeItsLastDigit) {
    // The last part of one digit may still grow: whole, not finished.
    regional::DateTyping t(QStringLiteral("yyyy-MM-dd"), kC);
    for (QChar k : QStringLiteral("2026-02-3")) t.type(k);
    EXPECT_EQ(t.date(), QDate(2026, 2, 3));
    EXPECT_FALSE(t.finished());
    EXPECT_FALSE(t.type('4')) << "no 34 February";
    EXPECT_TRUE(t.type('1')) << "31 is a day, though not of February";
    EXPECT_EQ(t.date(), std::nullopt);
    EXPECT_FALSE(t.finished());
}

// A year of two digits is the year of that century nearest today, the
// earlier one on a tie; it is whole, not finished, since two more digits
// may follow. One or three digits make no year.
TEST(DateTyping, TwoDigitYearsAreOfTheCenturyNearestToday) {
    // Passing "today" to date() fixes the century choice. With today in 2026, "75" picks 2075 (49
    // years away) over 1975 (51). "76" ties at 50 years each way and takes the earlier, 1976. With
    // today in 2096, "05" picks 2105.
    const struct {
        const char* keys;
        QDate today;
        std::optional<QDate> date;
    } cases[] = {
        {"10/09/26", QDate(2026, 12, 15), QDate(2026, 9, 10)},
        {"10/09/95", QDate(2026, 12, 15), QDate(1995, 9, 10)},
        {"10/09/76", QDate(2026, 12, 15), QDate(1976, 9, 10)},
        {"10/09/75", QDate(2026, 12, 15), QDate(2075, 9, 10)},
        {"10/09/05", QDate(2096, 1, 1), QDate(2105, 9, 10)},
        {"10/09/2026", QDate(2126, 1, 1), QDate(2026, 9, 10)},
        {"10/09/2", QDate(2026, 12, 15), std::nullopt},
        {"10/09/202", QDate(2026, 12, 15), std::nullopt},
        {"29/02/28", QDate(2026, 12, 15), QDate(2028, 2, 29)},
        {"29/02/27", QDate(2026, 12, 15), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        regional::DateTyping t(regional::shortDateFormat(kIndonesian), kIndonesian);
        for (QChar k : QString::fromLatin1(c.keys)) t.type(k);
        EXPECT_EQ(t.text(), QString::fromLatin1(c.keys));
        EXPECT_EQ(t.date(c.today), c.date);
        // Only a text of ten characters, with a four-digit year, may be finished.
        EXPECT_FALSE(t.finished() && QString::fromLatin1(c.keys).size() < 10);
    }
    // A year first, of two digits, then the month and day.
    regional::DateTyping t(QStringLiteral("yyyy-MM-dd"), kC);
    // The format wants "-" but "/" is accepted as the separator. The leading "26" is read as a
    // two-digit year, giving 2026-09-10.
    for (QChar k : QStringLiteral("26/9/10")) t.type(k);
    EXPECT_EQ(t.date(QDate(2026, 1, 1)), QDate(2026, 9, 10));
}
