#include "HistoryTexts.h"

#include "GPSFixAccuracy.h"
#include "HistoryChart.h"

namespace {

constexpr const char* kSystemNames[kHistorySystems] = {"gps",  "glonass", "galileo", "beidou",
                                                       "qzss", "navic",   "sbas"};

const QString& dash() {
    static const QString text = QStringLiteral("–");
    return text;
}

QString number(const std::optional<double>& v, int decimals) {
    return v ? QString::number(*v, 'f', decimals) : QString();
}

} // namespace

QString HistoryTimeText(std::int64_t second) {
    const std::int64_t day = ((second % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(day / 3600, 2, 10, QLatin1Char('0'))
        .arg(day / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(day % 60, 2, 10, QLatin1Char('0'));
}

QString HistoryReadout(const GPSHistorySample& s, const TextLookup& text) {
    QStringList counts, systemSignals;
    for (std::size_t k = 0; k < kHistorySystems; ++k) {
        const QChar letter =
            QLatin1Char(HistoryChart::systemLetter(static_cast<GPSHistorySystem>(k)));
        if (s.inView[k] > 0 || s.used[k] > 0)
            counts << QStringLiteral("%1 %2/%3").arg(letter).arg(s.inView[k]).arg(s.used[k]);
        if (s.meanSignal[k] != GPSHistorySample::kNoSignal)
            systemSignals << QStringLiteral("%1 %2").arg(letter).arg(s.meanSignal[k]);
    }
    if (s.pickedSignal != GPSHistorySample::kNoSignal)
        systemSignals << text(QStringLiteral("NSHistPicked")).arg(s.pickedSignal);
    const auto quality = GPSFixQualityOfNumber(s.quality);
    auto orDash = [](const QString& t) { return t.isEmpty() ? dash() : t; };
    return text(QStringLiteral("NSHistReadout"))
        .arg(HistoryTimeText(s.second), orDash(counts.join(QStringLiteral(", "))),
             orDash(number(s.hdopValue(), 2)), orDash(number(s.pdopValue(), 2)),
             orDash(systemSignals.join(QStringLiteral(", "))),
             quality ? text(QLatin1String(GPSFixQualityTextKey(*quality))) : dash(),
             orDash(number(s.altitudeMetres(), 1)), orDash(number(s.speedKnots(), 2)));
}

QString HistoryCsv(const std::vector<GPSHistorySample>& samples) {
    QStringList header{QStringLiteral("second"), QStringLiteral("utc")};
    for (const char* name : kSystemNames)
        header << QStringLiteral("%1_in_view").arg(QLatin1String(name))
               << QStringLiteral("%1_used").arg(QLatin1String(name))
               << QStringLiteral("%1_signal").arg(QLatin1String(name));
    header << QStringLiteral("picked_signal") << QStringLiteral("hdop") << QStringLiteral("pdop")
           << QStringLiteral("quality") << QStringLiteral("altitude_m")
           << QStringLiteral("speed_kn");
    QString out = header.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const auto& s : samples) {
        QStringList row{QString::number(s.second), HistoryTimeText(s.second)};
        for (std::size_t k = 0; k < kHistorySystems; ++k)
            row << QString::number(s.inView[k]) << QString::number(s.used[k])
                << (s.meanSignal[k] == GPSHistorySample::kNoSignal
                        ? QString()
                        : QString::number(s.meanSignal[k]));
        row << (s.pickedSignal == GPSHistorySample::kNoSignal ? QString()
                                                              : QString::number(s.pickedSignal))
            << number(s.hdopValue(), 2) << number(s.pdopValue(), 2)
            << (s.quality == GPSHistorySample::kNoQuality ? QString() : QString::number(s.quality))
            << number(s.altitudeMetres(), 1) << number(s.speedKnots(), 2);
        out += row.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}
