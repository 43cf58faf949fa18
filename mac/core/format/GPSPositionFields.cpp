#include "GPSPositionFields.h"

#include "NSFormatter.h"

namespace {

// The two halves of a text, split at the first `separator`.
std::pair<QString, QString> split(const QString& text, const QString& separator) {
    const qsizetype at = text.indexOf(separator);
    if (at < 0) return {text, QString()};
    return {text.left(at), text.mid(at + separator.size())};
}

} // namespace

bool GPSPositionFormatIsGrid(GPSPositionFormat format) {
    return format == GPSPositionFormat::Utm || format == GPSPositionFormat::Mgrs ||
           format == GPSPositionFormat::Maidenhead;
}

GPSPositionFields GPSPositionFieldTexts(const std::optional<GPSGeoPoint>& point,
                                        GPSPositionFormat format) {
    GPSPositionFields fields;
    fields.grid = GPSPositionFormatIsGrid(format);
    if (!point) return fields;
    QString text = QString::fromStdString(GPSPositionText(*point, format));
    if (text.isEmpty()) return fields;
    if (fields.grid) {
        fields.latitude = text;
        return fields;
    }
    text.replace(QChar(0x00B0), NSFormatter::kDegreeMark);
    const auto [latitude, longitude] =
        split(text, format == GPSPositionFormat::Dd ? QStringLiteral(", ") : QStringLiteral(" "));
    fields.latitude = format == GPSPositionFormat::Dd ? latitude : QStringLiteral("  ") + latitude;
    fields.longitude = longitude;
    return fields;
}

std::vector<GPSPositionFields> GPSPositionFieldSamples(GPSPositionFormat format,
                                                       int minuteDecimals) {
    // Both hemispheres, two-digit UTM zones, and the polar (UPS) forms.
    constexpr struct {
        double latitude, longitude;
    } kFarOff[] = {{-88.8, -178.8}, {88.8, 178.8}, {-45.5, 177.5}, {45.5, -177.5}, {-0.5, -0.5}};
    std::vector<GPSPositionFields> samples;
    for (const auto& place : kFarOff) {
        GPSPositionFields fields = GPSPositionFieldTexts(
            GPSGeoPoint{place.latitude, place.longitude, minuteDecimals}, format);
        for (QString* text : {&fields.latitude, &fields.longitude})
            for (QChar& c : *text) {
                if (c.isDigit())
                    c = u'0';
                else if (c >= u'A' && c <= u'Z')
                    c = u'W';
                else if (c >= u'a' && c <= u'z')
                    c = u'm';
            }
        samples.push_back(fields);
    }
    return samples;
}
