#include "TrackWriter.h"

#include <ctime>

namespace fixscope {
namespace {

std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters are not allowed in XML 1.0 text.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// GPX's fix types: what the receiver's GGA quality or GSA mode says.
const char* GpxFix(const TrackPoint& p) {
    if (p.quality == 2) return "dgps";
    if (p.quality == 3) return "pps";
    if (p.fixMode == 3) return "3d";
    if (p.fixMode == 2) return "2d";
    return nullptr;
}

class GpxWriter final : public TrackWriter {
  public:
    explicit GpxWriter(std::FILE* out) : out_(out) {}
    void Begin(std::string_view name) override {
        std::fprintf(out_,
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<gpx version=\"1.1\" creator=\"fixscope\" "
                     "xmlns=\"http://www.topografix.com/GPX/1/1\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
                     "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
                     "  <trk>\n    <name>%s</name>\n",
                     XmlEscaped(name).c_str());
    }
    void Point(const TrackPoint& p) override {
        if (p.newSegment) {
            if (inSegment_) std::fputs("    </trkseg>\n", out_);
            std::fputs("    <trkseg>\n", out_);
            inSegment_ = true;
        }
        // The children in the order GPX's schema gives them.
        std::fprintf(out_, "      <trkpt lat=\"%.7f\" lon=\"%.7f\">", p.latitude, p.longitude);
        if (p.altitude) std::fprintf(out_, "<ele>%.3f</ele>", *p.altitude);
        std::fprintf(out_, "<time>%s</time>", IsoUtcTime(p.utcSeconds, p.milliseconds).c_str());
        if (const char* fix = GpxFix(p)) std::fprintf(out_, "<fix>%s</fix>", fix);
        if (p.satellitesUsed) std::fprintf(out_, "<sat>%d</sat>", *p.satellitesUsed);
        if (p.hdop) std::fprintf(out_, "<hdop>%.2f</hdop>", *p.hdop);
        std::fputs("</trkpt>\n", out_);
    }
    void End() override {
        if (inSegment_) std::fputs("    </trkseg>\n", out_);
        std::fputs("  </trk>\n</gpx>\n", out_);
    }

  private:
    std::FILE* out_;
    bool inSegment_ = false;
};

class KmlWriter final : public TrackWriter {
  public:
    explicit KmlWriter(std::FILE* out) : out_(out) {}
    void Begin(std::string_view name) override {
        std::fprintf(out_,
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                     "  <Document>\n    <name>%s</name>\n",
                     XmlEscaped(name).c_str());
    }
    void Point(const TrackPoint& p) override {
        if (!last_) {
            Placemark("Start", p);
            std::fputs("    <Placemark>\n      <name>Track</name>\n      <LineString>\n"
                       "        <coordinates>\n",
                       out_);
        }
        std::fprintf(out_, "          %s\n", Coordinates(p).c_str());
        last_ = p;
    }
    void End() override {
        if (!last_) {
            std::fputs("  </Document>\n</kml>\n", out_);
            return;
        }
        std::fputs("        </coordinates>\n      </LineString>\n    </Placemark>\n", out_);
        Placemark("End", *last_);
        std::fputs("  </Document>\n</kml>\n", out_);
    }

  private:
    static std::string Coordinates(const TrackPoint& p) {
        char text[96];
        if (p.altitude)
            std::snprintf(text, sizeof text, "%.7f,%.7f,%.3f", p.longitude, p.latitude,
                          *p.altitude);
        else
            std::snprintf(text, sizeof text, "%.7f,%.7f", p.longitude, p.latitude);
        return text;
    }
    void Placemark(const char* name, const TrackPoint& p) {
        std::fprintf(out_,
                     "    <Placemark>\n      <name>%s</name>\n"
                     "      <TimeStamp><when>%s</when></TimeStamp>\n"
                     "      <Point><coordinates>%s</coordinates></Point>\n    </Placemark>\n",
                     name, IsoUtcTime(p.utcSeconds, p.milliseconds).c_str(),
                     Coordinates(p).c_str());
    }

    std::FILE* out_;
    std::optional<TrackPoint> last_;
};

class CsvWriter final : public TrackWriter {
  public:
    explicit CsvWriter(std::FILE* out) : out_(out) {}
    void Begin(std::string_view) override {
        std::fputs("time,lat,lon,alt,speed_kmh,course,quality,hdop,satellites_used\n", out_);
    }
    void Point(const TrackPoint& p) override {
        std::fprintf(out_, "%s,%.7f,%.7f,", IsoUtcTime(p.utcSeconds, p.milliseconds).c_str(),
                     p.latitude, p.longitude);
        // An unknown figure is an empty cell, never a zero.
        if (p.altitude) std::fprintf(out_, "%.3f", *p.altitude);
        std::fputc(',', out_);
        if (p.speedKmh) std::fprintf(out_, "%.2f", *p.speedKmh);
        std::fputc(',', out_);
        if (p.course) std::fprintf(out_, "%.1f", *p.course);
        std::fputc(',', out_);
        if (p.quality) std::fprintf(out_, "%d", *p.quality);
        std::fputc(',', out_);
        if (p.hdop) std::fprintf(out_, "%.2f", *p.hdop);
        std::fputc(',', out_);
        if (p.satellitesUsed) std::fprintf(out_, "%d", *p.satellitesUsed);
        std::fputc('\n', out_);
    }
    void End() override {}

  private:
    std::FILE* out_;
};

} // namespace

std::optional<TrackFormat> ParseTrackFormat(std::string_view name) {
    if (name == "gpx") return TrackFormat::Gpx;
    if (name == "kml") return TrackFormat::Kml;
    if (name == "csv") return TrackFormat::Csv;
    return std::nullopt;
}

std::unique_ptr<TrackWriter> MakeTrackWriter(TrackFormat format, std::FILE* out) {
    switch (format) {
    case TrackFormat::Gpx:
        return std::make_unique<GpxWriter>(out);
    case TrackFormat::Kml:
        return std::make_unique<KmlWriter>(out);
    case TrackFormat::Csv:
        return std::make_unique<CsvWriter>(out);
    }
    return nullptr;
}

std::string IsoUtcTime(std::int64_t utcSeconds, int milliseconds) {
    const auto seconds = static_cast<std::time_t>(utcSeconds);
    std::tm t{};
    ::gmtime_r(&seconds, &t);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &t);
    std::string out = text;
    if (milliseconds > 0) {
        std::snprintf(text, sizeof text, ".%03d", milliseconds);
        out += text;
    }
    return out + "Z";
}

} // namespace fixscope
