// Tracks out of a capture: GPX, KML and CSV of a made-up drive with a lost fix
// and a gap, read back with an XML reader; an empty track, an unreadable
// capture and an unwritable output.
#include "TrackExport.h"
#include "NmeaSentence.h"

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using fixscope::RunTrackExport;
using fixscope::TrackFormat;

// One receiver second at 12:mm:ss on 14 December 2026: GGA, GSA and RMC,
// with a fix or without.
std::string Second(int minute, int second, bool fix, double latMinutes = 7.0381) {
    char time[16], lat[16];
    std::snprintf(time, sizeof time, "12%02d%02d.00", minute, second);
    std::snprintf(lat, sizeof lat, "48%07.4f", latMinutes + second / 1000.0);
    const std::string t = time, la = lat;
    if (!fix)
        return fixtest::NmeaSentence("GPGGA," + t + ",,,,,0,00,,,M,,M,,") +
               fixtest::NmeaSentence("GPGSA,A,1,,,,,,,,,,,,,,,") +
               fixtest::NmeaSentence("GPRMC," + t + ",V,,,,,,,141226,,,N");
    return fixtest::NmeaSentence("GPGGA," + t + "," + la +
                                 ",N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,") +
           fixtest::NmeaSentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,0.9,2.1") +
           fixtest::NmeaSentence("GPRMC," + t + ",A," + la +
                                 ",N,01131.0000,E,022.4,084.4,141226,,,A");
}

// Five seconds with a fix, three without, two with (one segment: the fix was
// lost for four seconds only), then nothing for 20 s and two more (a second
// segment). Between them: lines that must add nothing.
std::string Drive() {
    std::string capture;
    for (int s = 0; s < 5; ++s)
        capture += Second(0, s, true);
    for (int s = 5; s < 8; ++s)
        capture += Second(0, s, false);
    capture += "$GPRMC,120007.50,A,4900.0000,N,01200.0000,E,999.0,0.0,141226,,,A*00\r\n";
    capture +=
        fixtest::NmeaSentence("INRMC,120007.60,A,4900.0000,N,01200.0000,E,0.0,0.0,141226,,,A");
    for (int s = 8; s < 10; ++s)
        capture += Second(0, s, true);
    // A second epoch within 12:00:09 (a 2 Hz receiver): one point a second.
    capture +=
        fixtest::NmeaSentence("GPRMC,120009.50,A,4807.0500,N,01131.0000,E,022.4,084.4,141226,,,A");
    for (int s = 30; s < 32; ++s)
        capture += Second(0, s, true);
    return capture;
}

class TrackExportTest : public ::testing::Test {
  protected:
    std::string WriteCapture(const std::string& bytes, const char* name = "drive.nmea") {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Runs the export onto memory; `status` gets the exit status.
    std::string Export(TrackFormat format, const std::string& path, int& status) {
        std::FILE* out = std::tmpfile();
        err = std::tmpfile();
        status = RunTrackExport(format, path.c_str(), nullptr, out, err);
        const std::string text = Contents(out);
        errText = Contents(err);
        std::fclose(out);
        std::fclose(err);
        return text;
    }
    static std::string Contents(std::FILE* f) {
        std::fflush(f);
        std::rewind(f);
        std::string text;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        return text;
    }
    void SetUp() override {
        char pattern[] = "/tmp/track-export-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    std::string folder;
    std::FILE* err = nullptr;
    std::string errText;
};

struct GpxPoint {
    QString lat, lon, ele, time, fix, sat, hdop;
};

TEST_F(TrackExportTest, GpxHasASegmentPerStretchAndAPointPerSecondWithAFix) {
    int status = -1;
    const std::string gpx = Export(TrackFormat::Gpx, WriteCapture(Drive()), status);
    EXPECT_EQ(status, 0) << errText;
    EXPECT_EQ(errText, "");

    QXmlStreamReader xml(QByteArray::fromStdString(gpx));
    std::vector<std::vector<GpxPoint>> segments;
    QString version, trackName;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        if (name == "gpx") {
            version = xml.attributes().value("version").toString();
            EXPECT_EQ(xml.namespaceUri().toString(), "http://www.topografix.com/GPX/1/1");
        } else if (name == "name") {
            trackName = xml.readElementText();
        } else if (name == "trkseg") {
            segments.emplace_back();
        } else if (name == "trkpt") {
            ASSERT_FALSE(segments.empty()) << "a point outside a segment";
            GpxPoint p;
            p.lat = xml.attributes().value("lat").toString();
            p.lon = xml.attributes().value("lon").toString();
            while (xml.readNextStartElement()) {
                const QString child = xml.name().toString(), text = xml.readElementText();
                if (child == "ele") p.ele = text;
                if (child == "time") p.time = text;
                if (child == "fix") p.fix = text;
                if (child == "sat") p.sat = text;
                if (child == "hdop") p.hdop = text;
            }
            segments.back().push_back(p);
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(version, "1.1");
    EXPECT_EQ(trackName, "drive.nmea");
    ASSERT_EQ(segments.size(), 2u);
    ASSERT_EQ(segments[0].size(), 7u) << "0-4 and 8-9 s: a lost fix of 4 s is no gap";
    ASSERT_EQ(segments[1].size(), 2u);
    const GpxPoint& first = segments[0][0];
    EXPECT_EQ(first.lat, "48.1173017");
    EXPECT_EQ(first.lon, "11.5166667");
    EXPECT_EQ(first.ele, "545.400");
    EXPECT_EQ(first.time, "2026-12-14T12:00:00Z");
    EXPECT_EQ(first.fix, "3d");
    EXPECT_EQ(first.sat, "8");
    EXPECT_EQ(first.hdop, "0.90");
    EXPECT_EQ(segments[0][5].time, "2026-12-14T12:00:08Z");
    EXPECT_EQ(segments[0][6].time, "2026-12-14T12:00:09Z") << "the first epoch of the second";
    EXPECT_EQ(segments[1][0].time, "2026-12-14T12:00:30Z");
    for (const auto& segment : segments)
        for (const GpxPoint& p : segment)
            EXPECT_TRUE(p.lat.startsWith("48.117")) << "a bad or foreign sentence made a point";
}

TEST_F(TrackExportTest, KmlIsOneLineWithPlacemarksAtItsEnds) {
    int status = -1;
    const std::string kml = Export(TrackFormat::Kml, WriteCapture(Drive()), status);
    EXPECT_EQ(status, 0) << errText;
    QXmlStreamReader xml(QByteArray::fromStdString(kml));
    QStringList placemarks;
    QStringList pointCoordinates;
    QStringList line;
    QString current;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        if (name == "Placemark") current.clear();
        if (name == "name" && current.isEmpty()) {
            current = xml.readElementText();
            placemarks << current;
        } else if (name == "coordinates") {
            const QString text = xml.readElementText().trimmed();
            if (current == "Track")
                line = text.split('\n');
            else
                pointCoordinates << text;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(placemarks, (QStringList{"drive.nmea", "Start", "Track", "End"}));
    ASSERT_EQ(line.size(), 9);
    EXPECT_EQ(line.front().trimmed(), "11.5166667,48.1173017,545.400");
    ASSERT_EQ(pointCoordinates.size(), 2);
    EXPECT_EQ(pointCoordinates[0], line.front().trimmed());
    EXPECT_EQ(pointCoordinates[1], line.back().trimmed());
}

TEST_F(TrackExportTest, CsvHasAHeaderAndARowPerPointWithEmptyCellsForTheUnknown) {
    int status = -1;
    std::string capture = Drive();
    // A point without its GGA: altitude, quality, HDOP and satellites unknown.
    capture += fixtest::NmeaSentence("GPRMC,120040.00,A,4807.0381,N,01131.0000,E,,,141226,,,A");
    const std::string csv = Export(TrackFormat::Csv, WriteCapture(capture), status);
    EXPECT_EQ(status, 0) << errText;
    std::istringstream rows(csv);
    std::vector<std::string> lines;
    for (std::string row; std::getline(rows, row);)
        lines.push_back(row);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "time,lat,lon,alt,speed_kmh,course,quality,hdop,satellites_used");
    EXPECT_EQ(lines[1], "2026-12-14T12:00:00Z,48.1173017,11.5166667,545.400,41.48,84.4,1,0.90,8");
    EXPECT_EQ(lines[10], "2026-12-14T12:00:40Z,48.1173017,11.5166667,,,,,,");
}

TEST_F(TrackExportTest, ARecordingGivesTheSameTrackAsTheRawCapture) {
    const std::string raw = Drive();
    std::string utf16 = "\xFF\xFE";
    for (const char c : raw) {
        utf16 += c;
        utf16 += '\0';
    }
    int status = -1;
    const std::string fromRaw = Export(TrackFormat::Csv, WriteCapture(raw), status);
    ASSERT_EQ(status, 0);
    const std::string fromRecording =
        Export(TrackFormat::Csv, WriteCapture(utf16, "drive_log.txt"), status);
    EXPECT_EQ(status, 0) << errText;
    EXPECT_EQ(fromRecording, fromRaw);
}

TEST_F(TrackExportTest, ACaptureWithoutAFixGivesAnEmptyTrackAndSaysSo) {
    std::string capture;
    for (int s = 0; s < 5; ++s)
        capture += Second(0, s, false);
    const struct {
        TrackFormat format;
        const char* legend;
    } rows[] = {{TrackFormat::Gpx, "gpx"}, {TrackFormat::Kml, "kml"}, {TrackFormat::Csv, "csv"}};
    const std::string path = WriteCapture(capture, "cold.nmea");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        int status = -1;
        const std::string out = Export(row.format, path, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(errText, "fixscope: cold.nmea holds no position fix: the track is empty\n");
        if (row.format == TrackFormat::Csv) {
            EXPECT_EQ(out, "time,lat,lon,alt,speed_kmh,course,quality,hdop,satellites_used\n");
            continue;
        }
        QXmlStreamReader xml(QByteArray::fromStdString(out));
        int elements = 0;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                ++elements;
                EXPECT_NE(xml.name().toString(), "trkpt");
                EXPECT_NE(xml.name().toString(), "Placemark");
            }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_GT(elements, 1);
    }
}

TEST_F(TrackExportTest, UnreadableInputAndUnwritableOutputEndWithStatusOneAndAMessage) {
    int status = -1;
    Export(TrackFormat::Gpx, folder + "/missing.nmea", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(errText.find("cannot read " + folder + "/missing.nmea: No such file"),
              std::string::npos)
        << errText;
    Export(TrackFormat::Gpx, folder, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(errText.find("Is a directory"), std::string::npos) << errText;

    // Into a folder that is not there: nothing is written, and it says so.
    const std::string capture = WriteCapture(Drive());
    const std::string target = folder + "/no-such-folder/track.gpx";
    std::FILE* e = std::tmpfile();
    EXPECT_EQ(RunTrackExport(TrackFormat::Gpx, capture.c_str(), target.c_str(), stdout, e), 1);
    EXPECT_NE(Contents(e).find("cannot write " + target), std::string::npos);
    std::fclose(e);
}

TEST_F(TrackExportTest, AnOutputFileIsPutInPlaceWhole) {
    const std::string capture = WriteCapture(Drive());
    const std::string target = folder + "/track.csv";
    std::ofstream(target) << "an older export\n";
    std::FILE* e = std::tmpfile();
    ASSERT_EQ(RunTrackExport(TrackFormat::Csv, capture.c_str(), target.c_str(), stdout, e), 0);
    std::fclose(e);
    std::ifstream in(target);
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    EXPECT_EQ(text.rfind("time,lat,lon", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
    EXPECT_EQ(std::system(("ls '" + folder + "' | grep -q 'track.csv.'").c_str()) == 0, false)
        << "the temporary file was left behind";
}

} // namespace
