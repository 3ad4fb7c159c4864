/*
 * Gives a shipment number its service prefix and a parcel its fee. ruleFor picks the rule from the
 * exact service text, readWeight reads the weight, fee applies the rule to it, and feeText formats
 * the result for the fee box.
 */
#include "register/entry/tariff.h"

#include "platform/locale/locale.h"

namespace tariff {

QString servicePrefix(const QString& serviceText) {
    return serviceText == QLatin1String("Kilat") ? QStringLiteral("1034") : QStringLiteral("2350");
}

Rule ruleFor(const QString& s) {
    if (s == QLatin1String("Kilat")) return Rule::Kilat;
    if (s == QLatin1String("Biasa")) return Rule::Biasa;
    return Rule::Other;
}

double readWeight(const QString& text, bool* overflow) { return regional::leadingNumber(text, overflow); }

std::optional<double> fee(Rule rule, double w) {
    auto formula = [w](double base, double threshold, double perKg) {
        const double d = w - threshold;
        const double p = perKg * d;
        return base + p;
    };
    switch (rule) {
        case Rule::Kilat: return w == 1 ? 23800.0 : formula(23800, 1, 20100);
        // Up to 3 kg the fee is flat. Above 3 kg, 5 kg gives 12100 + 3500 × (5 − 3) = 19100.
        case Rule::Biasa: return w <= 3 ? 12100.0 : formula(12100, 3, 3500);
        case Rule::Other:
            if (w < 30) return std::nullopt;
            // At exactly 30 kg the fee is flat. Above it, 32 kg gives 40000 + 4800 × 2 = 49600.
            return w == 30 ? 40000.0 : formula(40000, 30, 4800);
    }
    return std::nullopt;
}

QString feeText(double fee, const QLocale& loc) { return regional::numberText(fee, loc); }

}  // namespace tariff
