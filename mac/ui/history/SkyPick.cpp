#include "SkyPick.h"

namespace {

struct Letter {
    QChar letter;
    GPSSatelliteSystem system;
};
// The sky plot's letters (SatelliteSky.cpp).
const Letter kLetters[] = {{QLatin1Char('G'), GPSSatelliteSystem::gps},
                           {QLatin1Char('R'), GPSSatelliteSystem::glonass},
                           {QLatin1Char('E'), GPSSatelliteSystem::galileo},
                           {QLatin1Char('C'), GPSSatelliteSystem::beidou},
                           {QLatin1Char('J'), GPSSatelliteSystem::qzss},
                           {QLatin1Char('I'), GPSSatelliteSystem::navic},
                           {QLatin1Char('S'), GPSSatelliteSystem::sbas}};
constexpr int kMaxNumber = 999;

} // namespace

std::optional<GPSPickedSatellite> SkyPickOfLabel(const QString& label) {
    const QString t = label.trimmed();
    if (t.isEmpty()) return std::nullopt;
    GPSSatelliteSystem system = GPSSatelliteSystem::gps;
    QString digits = t;
    if (!t[0].isDigit()) {
        const auto* it = std::find_if(std::begin(kLetters), std::end(kLetters),
                                      [&](const Letter& l) { return l.letter == t[0]; });
        if (it == std::end(kLetters)) return std::nullopt;
        system = it->system;
        digits = t.mid(1);
    }
    if (digits.isEmpty() || digits.size() > 3) return std::nullopt;
    for (const QChar c : digits)
        if (!c.isDigit()) return std::nullopt;
    const int number = digits.toInt();
    if (number <= 0 || number > kMaxNumber) return std::nullopt;
    return GPSPickedSatellite{system, number};
}

std::optional<GPSPickedSatellite> SkyPickAt(const DrawList& list, PointF at,
                                            const TextMeasure& measure) {
    // The last label drawn is the one on top.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const auto* text = std::get_if<Text>(&*it);
        if (!text) continue;
        const SizeF size = measure(text->text, text->font);
        if (at.x < text->at.x || at.x > text->at.x + size.width || at.y < text->at.y ||
            at.y > text->at.y + size.height)
            continue;
        if (const auto picked = SkyPickOfLabel(text->text)) return picked;
    }
    return std::nullopt;
}

QString SkyPickLabel(const GPSPickedSatellite& picked) {
    for (const Letter& l : kLetters)
        if (l.system == picked.system)
            return l.letter + QStringLiteral("%1").arg(picked.number, 2, 10, QLatin1Char('0'));
    return QString::number(picked.number);
}
