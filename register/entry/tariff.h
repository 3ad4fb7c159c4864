// The counter's tariff: the service prefix of a shipment number and the fee
// of a parcel by its service and weight. No window in here.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace tariff {

// "1034" for "Kilat", "2350" for any other service text. Texts compare
// whole, exactly and case-sensitively.
QString servicePrefix(const QString& serviceText);

// The fee rule of "Kilat", of "Biasa", and of any other service text (the
// empty one included).
enum class Rule { Kilat, Biasa, Other };
Rule ruleFor(const QString& serviceText);

// The weight in kilograms: the leading number of the text. Sets overflow
// when it lies beyond the range of a double.
double readWeight(const QString& text, bool* overflow = nullptr);

// The fee by the rule, computed step by step in double precision; nullopt
// when the rule of other services refuses a weight below 30 kg.
std::optional<double> fee(Rule rule, double weight);

// The fee as the fee box shows it: plain decimal, at most 15 significant
// digits, no trailing zeros, the regional decimal separator.
QString feeText(double fee, const QLocale& loc = QLocale::system());

}  // namespace tariff
