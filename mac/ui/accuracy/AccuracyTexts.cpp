#include "AccuracyTexts.h"

#include <QLocale>
#include <cmath>

namespace {
constexpr double kCentimetresPerMetre = 100.0;
} // namespace

QString AccuracyDistanceText(double metres) {
    const bool centimetres = std::fabs(metres) < 1.0;
    const double value = centimetres ? metres * kCentimetresPerMetre : metres;
    const double magnitude = std::fabs(value);
    // Three significant digits; whole numbers from 100 on.
    const int decimals = magnitude >= 100.0 ? 0 : magnitude >= 10.0 ? 1 : 2;
    return QString::number(value, 'f', decimals) +
           (centimetres ? QStringLiteral(" cm") : QStringLiteral(" m"));
}

std::optional<double> AccuracyDegreesOfText(const QString& text, double limit, QChar positive,
                                            QChar negative) {
    QString t = text.trimmed().toUpper();
    double sign = 1.0;
    if (!t.isEmpty() && (t.back() == positive || t.back() == negative)) {
        if (t.back() == negative) sign = -1.0;
        t.chop(1);
        t = t.trimmed();
        if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) return std::nullopt;
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit) return std::nullopt;
    return sign * value;
}
