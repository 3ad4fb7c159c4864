// The counter's tariff: service prefix, weight reader, fee rules, fee text.
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "register/entry/tariff.h"

namespace {

struct FeeCase {
    const char* service;
    const char* weight;
    // The fee text with a point and with a comma as decimal separator;
    // point nullptr where the third rule refuses the weight, comma nullptr
    // where it is the point's text with a comma.
    const char* point;
    const char* comma;
};

const FeeCase kFees[] = {
    // "Kilat": the flat fee at exactly 1 kg only.
    {"Kilat", "1", "23800", "23800"},
    {"Kilat", "1.0", "23800", "23800"},
    {"Kilat", "1 kg", "23800", "23800"},
    {"Kilat", "1,5", "23800", "23800"},
    {"Kilat", "2", "43900", "43900"},
    {"Kilat", "2.5", "53950", "53950"},
    {"Kilat", "0.5", "13750", "13750"},
    {"Kilat", ".5", "13750", "13750"},
    {"Kilat", "", "3700", "3700"},
    {"Kilat", "kg", "3700", "3700"},
    {"Kilat", "-1", "-16400", "-16400"},
    {"Kilat", "1.001", "23820.1", "23820,1"},
    {"Kilat", "2.5.1", "53950", "53950"},
    // "Biasa": flat up to and including 3 kg.
    {"Biasa", "3", "12100", "12100"},
    {"Biasa", "0", "12100", "12100"},
    {"Biasa", "-5", "12100", "12100"},
    {"Biasa", "", "12100", "12100"},
    {"Biasa", "3.5", "13850", "13850"},
    {"Biasa", "4", "15600", "15600"},
    {"Biasa", "4.5", "17350", "17350"},
    {"Biasa", "4,5", "15600", "15600"},
    {"Biasa", "1 5", "54100", "54100"},
    // Any other text: no flat band, refused below 30 kg.
    {"Optima", "29.9", nullptr, nullptr},
    {"Optima", "0", nullptr, nullptr},
    {"Optima", "", nullptr, nullptr},
    {"Optima", "30", "40000", "40000"},
    {"Optima", "30.1", "40480", "40480"},
    {"Optima", "31.5", "47200", "47200"},
    {"Optima", "35 kg", "64000", "64000"},
    {"Optima", "100", "376000", "376000"},
    {"Optima", "30.25", "41200", "41200"},
    {"Optima", "30.0625", "40300", "40300"},
    {"Optima", "30.03125", "40150", "40150"},
    {"Optima", "30.001", "40004.8", "40004,8"},
    {"kilat", "31", "44800", "44800"},
    {"Kilat ", "31", "44800", "44800"},
    {"", "31", "44800", "44800"},
    {"kilat", "2", nullptr, nullptr},
    {"Kilat ", "2", nullptr, nullptr},
    {"", "2", nullptr, nullptr},
};

// Fractional weights written with "." (the decimal point) and with ","
// (which ends the number), under the three rules; nullptr where the third
// rule refuses the weight. The fee texts are given with a point.
const FeeCase kFractional[] = {
    {"Kilat", "0.25", "8725", nullptr},      {"Kilat", "0,25", "3700", nullptr},
    {"Kilat", "0.5", "13750", nullptr},      {"Kilat", "0,5", "3700", nullptr},
    {"Kilat", "1.001", "23820.1", nullptr},  {"Kilat", "1,001", "23800", nullptr},
    {"Kilat", "2.5", "53950", nullptr},      {"Kilat", "2,5", "43900", nullptr},
    {"Kilat", "3.25", "69025", nullptr},     {"Kilat", "3,25", "64000", nullptr},
    {"Kilat", "4.5", "94150", nullptr},      {"Kilat", "4,5", "84100", nullptr},
    {"Kilat", "30.5", "616750", nullptr},    {"Kilat", "30,5", "606700", nullptr},
    {"Kilat", "45.5", "918250", nullptr},    {"Kilat", "45,5", "908200", nullptr},
    {"Biasa", "0.25", "12100", nullptr},     {"Biasa", "2.5", "12100", nullptr},
    {"Biasa", "3.25", "12975", nullptr},     {"Biasa", "3,25", "12100", nullptr},
    {"Biasa", "4.5", "17350", nullptr},      {"Biasa", "4,5", "15600", nullptr},
    {"Biasa", "30.5", "108350", nullptr},    {"Biasa", "30,5", "106600", nullptr},
    {"Biasa", "45.5", "160850", nullptr},    {"Biasa", "45,5", "159100", nullptr},
    {"Optima", "4.5", nullptr, nullptr},     {"Optima", "30.5", "42400", nullptr},
    {"Optima", "30,5", "40000", nullptr},    {"Optima", "45.5", "114400", nullptr},
    {"Optima", "45,5", "112000", nullptr},
};

std::string withComma(std::string s) {
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// The same fees under every regional setting the program runs in: only the
// fee text's separator follows the locale it is given, the system's by default.
void expectFees(const FeeCase& c) {
    SCOPED_TRACE(std::string("service \"") + c.service + "\", weight \"" + c.weight + "\"");
    bool overflow = true;
    const double w = tariff::readWeight(QString::fromUtf8(c.weight), &overflow);
    EXPECT_FALSE(overflow);
    const std::optional<double> fee = tariff::fee(tariff::ruleFor(QString::fromUtf8(c.service)), w);
    if (!c.point) {
        EXPECT_FALSE(fee.has_value());
        return;
    }
    ASSERT_TRUE(fee.has_value());
    const std::string comma = c.comma ? c.comma : withComma(c.point);
    EXPECT_EQ(tariff::feeText(*fee, QLocale(QLocale::English)).toStdString(), c.point);
    EXPECT_EQ(tariff::feeText(*fee, QLocale(QLocale::German)).toStdString(), comma);
    EXPECT_EQ(tariff::feeText(*fee, QLocale(QLocale::Indonesian, QLocale::Indonesia)).toStdString(), comma);
    EXPECT_EQ(tariff::feeText(*fee).toStdString(),
              QLocale::system().decimalPoint() == QLatin1String(",") ? comma : c.point);
}

TEST(Tariff, FeeByServiceAndWeightText) {
    for (const FeeCase& c : kFees) expectFees(c);
}

TEST(Tariff, FractionalWeightsWithPointAndComma) {
    for (const FeeCase& c : kFractional) expectFees(c);
}

// Each step in double precision, nothing rounded after it: 30.1 kg under the
// third rule costs 40480.00000000001, which its text shows as "40480".
TEST(Tariff, FeeKeepsTheRoundingOfEachStep) {
    const std::optional<double> fee = tariff::fee(tariff::Rule::Other, 30.1);
    ASSERT_TRUE(fee.has_value());
    EXPECT_EQ(*fee, 40480.00000000001);
    EXPECT_EQ(tariff::feeText(*fee, QLocale(QLocale::English)).toStdString(), "40480");
}

TEST(Tariff, ServicePrefixComparesTheWholeText) {
    const std::pair<const char*, const char*> cases[] = {
        {"Kilat", "1034"}, {"Biasa", "2350"}, {"Optima", "2350"},
        {"kilat", "2350"}, {"Kilat ", "2350"}, {" Kilat", "2350"}, {"", "2350"}};
    for (const auto& [service, prefix] : cases)
        EXPECT_EQ(tariff::servicePrefix(QString::fromUtf8(service)).toStdString(), prefix) << service;
    EXPECT_EQ(tariff::ruleFor("Kilat"), tariff::Rule::Kilat);
    EXPECT_EQ(tariff::ruleFor("Biasa"), tariff::Rule::Biasa);
    EXPECT_EQ(tariff::ruleFor("biasa"), tariff::Rule::Other);
    EXPECT_EQ(tariff::ruleFor("Optima"), tariff::Rule::Other);
}

TEST(Tariff, WeightReaderTakesTheLeadingNumber) {
    const std::pair<const char*, double> cases[] = {
        {"35 kg", 35},  {"1 5", 15},   {" \t1\n2 ", 12}, {".5", 0.5},   {"2.5.1", 2.5},
        {"2,5", 2},     {",5", 0},     {"kg", 0},        {"", 0},       {"+3", 3},
        {"-1", -1},     {"- 2", -2},   {"-.5", -0.5},    {"+-3", 0},    {"3-4", 3},
        {".", 0},       {"-", 0},      {"1e3", 1},       {"007", 7},    {"12abc", 12}};
    for (const auto& [text, value] : cases) {
        bool overflow = true;
        EXPECT_EQ(tariff::readWeight(QString::fromUtf8(text), &overflow), value) << '"' << text << '"';
        EXPECT_FALSE(overflow) << text;
    }
}

TEST(Tariff, WeightOrFeeBeyondDoubleRange) {
    // A weight too large for a double is flagged; a tiny one is no failure.
    bool overflow = false;
    tariff::readWeight(QString("1") + QString(400, '0'), &overflow);
    EXPECT_TRUE(overflow);
    tariff::readWeight(QString("-9") + QString(400, '9') + " kg", &overflow);
    EXPECT_TRUE(overflow);
    tariff::readWeight(QString("0.") + QString(400, '0') + "1", &overflow);
    EXPECT_FALSE(overflow);

    // A weight within range whose fee is not.
    const double w = tariff::readWeight(QString("1") + QString(305, '0'), &overflow);
    EXPECT_FALSE(overflow);
    const auto fee = tariff::fee(tariff::Rule::Kilat, w);
    ASSERT_TRUE(fee.has_value());
    EXPECT_FALSE(std::isfinite(*fee));
}

TEST(Tariff, FeeTextIsPlainWithoutGrouping) {
    const QLocale point(QLocale::English);
    const QLocale comma(QLocale::German);
    const struct {
        double fee;
        const char* point;
        const char* comma;
    } cases[] = {
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {123456789012.5, "123456789012.5", "123456789012,5"},
        {-1234567.25, "-1234567.25", "-1234567,25"},
        {40480.00000000001, "40480", "40480"},
        {23820.099999999998, "23820.1", "23820,1"},
        {0.5, "0.5", "0,5"},
        {999999999999999.0, "999999999999999", "999999999999999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tariff::feeText(c.fee, point).toStdString(), c.point) << c.fee;
        EXPECT_EQ(tariff::feeText(c.fee, comma).toStdString(), c.comma) << c.fee;
    }
}

}  // namespace
