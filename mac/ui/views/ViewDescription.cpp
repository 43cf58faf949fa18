#include "ViewDescription.h"

#include "SatelliteTable.h"

#include <QStringList>

namespace {

QString look(const TextLookup& text, const char* key) {
    const QString k = QString::fromLatin1(key);
    if (!text) return k;
    const QString found = text(k);
    return found.isEmpty() ? k : found;
}

// "G05" for a satellite of a known system; the bare number ("05") on a
// GPS-only table, as the drawer labels it.
QString label(char system, std::int32_t number) {
    const QString n = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    return system ? QString(QLatin1Char(system)) + n : n;
}

QString satellite(const TextLookup& text, const QString& name, bool placed, std::int32_t elevation,
                  std::int32_t azimuth, std::int32_t strength, bool used) {
    const int signal = std::max(strength, 0);
    QString s = placed
                    ? look(text, "NSAXSatellite").arg(name).arg(elevation).arg(azimuth).arg(signal)
                    : look(text, "NSAXSatelliteUnplaced").arg(name).arg(signal);
    if (used) s += QStringLiteral(", ") + look(text, "NSAXUsed");
    return s;
}

} // namespace

QString ViewDescription::compass(bool enabled, std::uint32_t heading, const TextLookup& text) {
    if (!enabled) return look(text, "NSAXNoHeading");
    return look(text, "NSAXHeading").arg(heading % 360, 3, 10, QLatin1Char('0'));
}

QString ViewDescription::lamp(DataReady state, const TextLookup& text) {
    switch (state) {
    case DataReady::kUndecoded:
        return look(text, "NSAXLampUndecoded");
    case DataReady::kDecoded:
        return look(text, "NSAXLampDecoded");
    default:
        return look(text, "NSAXLampNoData");
    }
}

QString ViewDescription::sky(const SatelliteTable& table, const TextLookup& text) {
    QStringList parts;
    if (table.multiSystem()) {
        int used = 0;
        for (const SkySatellite& s : table.sky())
            used += s.used;
        parts << look(text, "NSAXInViewUsed").arg(table.sky().size()).arg(used);
        for (const SkySatellite& s : table.sky())
            parts << satellite(text, label(s.system, s.number), s.placed, s.elevation, s.degrees,
                               s.strength, s.used);
    } else {
        int inView = 0, signal = 0;
        for (int i = 0; i < SatelliteTable::kSlots; ++i) {
            const Satellite* s = table.satellite(i);
            if (s->number() == 0) continue;
            ++inView;
            signal += s->strength() > 0;
        }
        parts << look(text, "NSAXInViewSignal").arg(inView).arg(signal);
        for (int i = 0; i < SatelliteTable::kSlots; ++i) {
            const Satellite* s = table.satellite(i);
            if (s->number() == 0) continue;
            // A slot without a known position has a negative elevation.
            parts << satellite(text, label(0, s->number()), s->elevation() >= 0, s->elevation(),
                               s->degrees(), s->strength(), false);
        }
    }
    return parts.join(QStringLiteral("; "));
}
