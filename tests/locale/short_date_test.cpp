/*
 * Checks the regional date and number helpers against three system locales. It covers the
 * short-date form widened to a four-digit year, a round trip through text for every day from 1900
 * to 2100, and text that must be refused. It also checks the general format for locale 1057, plain
 * decimal text without grouping, and reading the number at the start of a text, with overflow
 * reported. The table of locales is built once and shared by the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/locale/locale.h"

namespace {

// Counter systems the application meets: Indonesian, US and German settings.
struct SystemLocale {
    // Label passed to SCOPED_TRACE, so a failure names the locale it came from.
    const char* name;
    QLocale locale;
    const char* form;  // the short-date form, year widened to four digits
    const char* sample;  // 4 March 2026 in that form
};

// A function-local static, built on the first call; later calls get a reference to the same
// vector.
const std::vector<SystemLocale>& systemLocales() {
    static const std::vector<SystemLocale> l{
        {"Indonesian", QLocale(QLocale::Indonesian, QLocale::Indonesia), "dd/MM/yyyy", "04/03/2026"},
        {"US", QLocale(QLocale::English, QLocale::UnitedStates), "M/d/yyyy", "3/4/2026"},
        {"German", QLocale(QLocale::German, QLocale::Germany), "dd.MM.yyyy", "04.03.2026"},
    };
    return l;
}

}  // namespace

TEST(ShortDate, TwoDigitYearWidened) {
    for (const auto& s : systemLocales()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(regional::shortDateFormat(s.locale), s.form);
        EXPECT_EQ(regional::shortDateText(QDate(2026, 3, 4), s.locale), s.sample);
        // Parsing the sample must give back the date it was printed from.
        EXPECT_EQ(regional::shortDateFromText(s.sample, s.locale), QDate(2026, 3, 4));
    }
}

TEST(ShortDate, EveryDayFrom1900To2100SurvivesTextAndBack) {
    for (const auto& s : systemLocales()) {
        SCOPED_TRACE(s.name);
        int failures = 0;
        // Counting stops at five failures, so a broken locale reports a handful of days instead of
        // tens of thousands.
        for (QDate d(1900, 1, 1); d <= QDate(2100, 12, 31) && failures < 5; d = d.addDays(1)) {
            const QString text = regional::shortDateText(d, s.locale);
            const auto back = regional::shortDateFromText(text, s.locale);
            if (back != d) {
                ++failures;
                // Shows the ISO date, the text it printed as, and what parsing gave back, or "no
                // date" when parsing failed.
                ADD_FAILURE() << d.toString(Qt::ISODate).toStdString() << " -> " << text.toStdString() << " -> "
                              << (back ? back->toString(Qt::ISODate).toStdString() : "no date");
            }
        }
    }
}

TEST(ShortDate, TextThatIsNoDateGivesNone) {
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    // Cases: empty text, a word, 31 February, month 13 in the dd/MM form, a wrong separator, and a
    // missing year.
    for (const char* text : {"", "kemarin", "31/02/2026", "04/13/2026", "04-03-2026", "04/03"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(regional::shortDateFromText(text, id).has_value());
    }
    EXPECT_EQ(regional::shortDateFromText(" 04/03/2026 ", id), QDate(2026, 3, 4)) << "blanks around are no part";
}

TEST(GeneralFormat1057, DatesNumbersAndTexts) {
    struct Case {
        dataaccess::Value value;
        const char* text;
    };
    // 0.1 + 0.2 is not exactly 0.3 as a double but prints "0,3". 3.0 prints without decimals. Text
    // prints as stored even when it looks like a number, and an empty Value prints as nothing.
    const std::vector<Case> cases{
        {dataaccess::Date{2026, 3, 4}, "04/03/2026"},
        {dataaccess::Date{1999, 12, 31}, "31/12/1999"},
        {std::int64_t{0}, "0"},
        {std::int64_t{-17}, "-17"},
        {std::int64_t{1234567}, "1234567"},
        {12.5, "12,5"},
        {-0.25, "-0,25"},
        {3.0, "3"},
        {0.1 + 0.2, "0,3"},
        {std::string("45.000"), "45.000"},  // text prints as stored
        {std::string(" K 17 "), " K 17 "},
        {std::string(""), ""},
        {dataaccess::Value{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(regional::generalFormat1057(c.value), c.text);
    }
}

TEST(NumberText, PlainDecimalWithTheLocalesSeparator) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        double value;
        const char* us;
        const char* comma;  // Indonesian and German
    };
    // 1/3 shows 15 significant digits, and 2/3*1000 rounds its last digit up to 7. Negative zero
    // prints without a sign.
    const std::vector<Case> cases{
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {12.5, "12.5", "12,5"},
        {-7.25, "-7.25", "-7,25"},
        {1234567.0, "1234567", "1234567"},  // no grouping
        {45000.0, "45000", "45000"},
        {0.1 + 0.2, "0.3", "0,3"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {2.0 / 3.0 * 1000, "666.666666666667", "666,666666666667"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        EXPECT_EQ(regional::numberText(c.value, us), c.us);
        EXPECT_EQ(regional::numberText(c.value, id), c.comma);
        EXPECT_EQ(regional::numberText(c.value, de), c.comma);
    }
}

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks anywhere are skipped and one sign is allowed, even with a blank after it. Only '.' is
    // a decimal point. A comma, a second sign, a second point or 'e' ends the number, and text
    // with no digits gives 0.
    const std::vector<Case> cases{
        {"", 0},
        {"abc", 0},
        {"31", 31},
        {"31 kg", 31},
        {"  12.5kg", 12.5},
        {"1 2 3", 123},  // blanks anywhere are skipped
        {"\t4\n5", 45},
        {"-3", -3},
        {"+7", 7},
        {"- 5", -5},
        {".5", 0.5},
        {"1.2.3", 1.2},
        {"1,5", 1},  // a comma ends the number
        {"12+3", 12},
        {"--5", 0},
        {"-", 0},
        {".", 0},
        {"1e3", 1},
        {"007", 7},
        {"3.", 3},
        {"2.5", 2.5},
        {"0.25", 0.25},
        {"1.001", 1.001},
        {"45.5 kg", 45.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts true so the check shows leadingNumber clears the flag when nothing overflows.
        bool overflow = true;
        EXPECT_DOUBLE_EQ(regional::leadingNumber(c.text, &overflow), c.value);
        EXPECT_FALSE(overflow);
    }
}

TEST(LeadingNumber, NumberBeyondADoubleIsReportedAsOverflow) {
    bool overflow = false;
    // One followed by 400 zeros is beyond the largest double (about 1.8e308), so the result is
    // infinite.
    const double v = regional::leadingNumber(QString("1") + QString(400, '0'), &overflow);
    EXPECT_TRUE(overflow);
    EXPECT_TRUE(std::isinf(v));
    regional::leadingNumber(QString("-") + QString("9") + QString(400, '9'), &overflow);
    EXPECT_TRUE(overflow);
    // The flag is true from the call before, so expecting false shows that a value too small for a
    // double clears it.
    regional::leadingNumber("0." + QString(400, '0') + "1", &overflow);
    EXPECT_FALSE(overflow) << "a tiny number is no overflow";
}
