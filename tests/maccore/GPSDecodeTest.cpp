// `fixwatch --decode FILE`: framing as the reader frames, handlers against
// headless outlets with the real formatters, one JSON object per verified line.
#include "GPSDecode.h"
#include "LocalizedTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readAll(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    return text;
}

struct Decoded {
    int status = -1;
    std::vector<QJsonObject> lines;
    std::string err;
    bool allJson = true;
};

Decoded decode(const fs::path& path, unsigned units = 0,
               std::optional<GPSPositionFormat> positionFormat = std::nullopt) {
    Decoded d;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    d.status =
        RunFixwatchDecode(path.c_str(), static_cast<SpeedUnits>(units), out, err, positionFormat);
    const std::string text = readAll(out);
    d.err = readAll(err);
    std::fclose(out);
    std::fclose(err);
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        QJsonParseError error{};
        const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) d.allJson = false;
        d.lines.push_back(doc.object());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return d;
}

fs::path writeTemp(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

class Decode : public ::testing::Test {
  protected:
    void SetUp() override { LocalizedTexts::setLanguage("en"); }
    void TearDown() override { LocalizedTexts::setLanguage(QString()); }
};

TEST_F(Decode, MissingFileIsAnErrorWithAMessage) {
    const Decoded d = decode("/nonexistent/capture.pgl");
    EXPECT_EQ(d.status, 1);
    EXPECT_NE(d.err.find("/nonexistent/capture.pgl"), std::string::npos);
    EXPECT_EQ(d.lines.size(), 0u);
}

// Output that could not be written is a failure with a message, not a decode
// that printed nothing.
TEST_F(Decode, LostOutputExitsNonZeroWithAMessage) {
    const fs::path path =
        writeTemp("fixwatch-decode-output.pgl",
                  "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*49\r\n");
    struct Row {
        const char* legend;
        const char* file;
        const char* mode;
    };
    for (const Row row : {Row{"full device", "/dev/full", "w"},
                          Row{"stream open for reading only", "/dev/null", "r"}}) {
        SCOPED_TRACE(row.legend);
        std::FILE* out = std::fopen(row.file, row.mode);
        ASSERT_NE(out, nullptr);
        std::FILE* err = std::tmpfile();
        const int status = RunFixwatchDecode(path.c_str(), SpeedUnits::kMiles, out, err);
        std::fclose(out);
        const std::string message = readAll(err);
        std::fclose(err);
        EXPECT_EQ(status, 1);
        EXPECT_NE(message.find("cannot write the decoded output"), std::string::npos) << message;
    }
}

TEST_F(Decode, EveryVerifiedLineGivesOneObjectAfterItsHandler) {
    const std::string overLong = "$GPTXT," + std::string(300, 'x') + "\r\n";
    const fs::path path = writeTemp(
        "controller_decode_small.pgl",
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"        // 1
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n"        // 2: bad sum
            + overLong +                                                               // 3: dropped
            "$PSRF150,1*3E\n"                                                          // 4
            "$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*60\r\n" // 5
            "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n"                      // 6
            "$GPGSV,1,1,01,03,03,111,40*4D\r\n"                                        // 7
            "$GPGLL,4916.45,N,12311.12,W,225444,A"); // no line feed: never read whole
    const Decoded d = decode(path, 2);
    ASSERT_EQ(d.status, 0) << d.err;
    ASSERT_TRUE(d.allJson);
    ASSERT_EQ(d.lines.size(), 5u);

    const QJsonObject& gga = d.lines[0];
    EXPECT_EQ(gga["n"].toInt(), 1);
    EXPECT_EQ(gga["handler"].toString(), "GGA");
    EXPECT_EQ(gga["utc"].toString(), "12:35:19");
    EXPECT_EQ(gga["lat"].toString(), QString::fromUtf8("  48º07.04'N"));
    EXPECT_EQ(gga["lon"].toString(), QString::fromUtf8("011º31.00'E"));
    EXPECT_EQ(gga["cog"].toString(), "");
    EXPECT_EQ(gga["fixQuality"].toInt(), 1);
    EXPECT_EQ(gga["dataReady"].toInt(), 2);
    EXPECT_NEAR(gga["altitudeFeet"].toDouble(), 545.4 * 3.2808399, 1e-3);
    EXPECT_EQ(gga["monitor"].toString(),
              "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\n");
    EXPECT_TRUE(gga["recognised"].toBool());
    EXPECT_EQ(gga["sats"].toArray().size(), 12);

    const QJsonObject& sirf = d.lines[1];
    EXPECT_EQ(sirf["n"].toInt(), 4);
    EXPECT_EQ(sirf["handler"].toString(), "unknown");
    EXPECT_EQ(sirf["dataReady"].toInt(), 1);
    EXPECT_EQ(sirf["monitor"].toString(), "$PSRF150,1\n");
    EXPECT_FALSE(sirf["recognised"].toBool());

    const QJsonObject& rmc = d.lines[2];
    EXPECT_EQ(rmc["n"].toInt(), 5);
    EXPECT_EQ(rmc["cog"].toString(), QString::fromUtf8("84º TRUE"));
    EXPECT_EQ(rmc["sog"].toString(), "22.4 KNOTS");
    EXPECT_EQ(rmc["utc"].toString(), "12:35:20");

    const QJsonObject& gsa = d.lines[3];
    auto text = [](const char* key) { return LocalizedTexts::lookUp(key).value_or("?"); };
    EXPECT_EQ(gsa["fix"].toString(),
              text("NSGPS") + "-" + text("NSAutomatic") + "-" + text("NS3D"));
    EXPECT_FLOAT_EQ(static_cast<float>(gsa["hdop"].toDouble()), 1.3f);
    EXPECT_FALSE(gsa["meters"].toBool());

    const QJsonObject sat = d.lines[4]["sats"].toArray()[0].toObject();
    EXPECT_EQ(sat["number"].toInt(), 3);
    EXPECT_EQ(sat["degrees"].toInt(), 111);
    EXPECT_EQ(sat["strength"].toInt(), 40);
    fs::remove(path);
}

// "stale" is in every object, and true while the receiver says it has no fix.
TEST_F(Decode, StaleFromTheFirstLineUntilTheNextValidFix) {
    const fs::path path = writeTemp("controller_decode_stale.pgl",
                                    "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n"
                                    "$GPRMC,123520,V,,,,,,,230394,,*39\r\n"
                                    "$GPGGA,123521,,,,,0,00,,,M,,M,,*60\r\n"
                                    "$GPRMC,123522,A,4807.038,N,01131.000,E,022.4,084.4,230394,"
                                    "003.1,W*62\r\n");
    const Decoded d = decode(path);
    ASSERT_EQ(d.status, 0) << d.err;
    ASSERT_EQ(d.lines.size(), 4u);
    const bool expected[] = {false, true, true, false};
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(d.lines[i]["stale"].isBool());
        EXPECT_EQ(d.lines[i]["stale"].toBool(), expected[i]);
    }
    fs::remove(path);
}

TEST_F(Decode, ControlBytesAndHighBytesStayValidJson) {
    std::string line = "$PXXX,a\"b\\c";
    line += '\x01';
    line += "\xC3\xFF";
    const fs::path path = writeTemp("controller_decode_bytes.pgl", line + "\r\n");
    const Decoded d = decode(path);
    ASSERT_EQ(d.status, 0);
    ASSERT_TRUE(d.allJson);
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0]["monitor"].toString(), QString::fromLatin1("$PXXX,a\"b\\c\x01\xC3\xFF\n"));
    fs::remove(path);
}

TEST_F(Decode, EveryCaptureDecodesWithoutAFault) {
    const fs::path corpus = FIX_CORPUS_DIR;
    ASSERT_TRUE(fs::exists(corpus)) << "no captures at " << corpus;
    const char* keys[] = {"n",    "handler", "utc",          "lat",       "lon",     "cog",
                          "sog",  "fix",     "fixQuality",   "dataReady", "sats",    "pdop",
                          "hdop", "vdop",    "altitudeFeet", "meters",    "monitor", "recognised"};
    int captures = 0;
    std::size_t objects = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".pgl") continue;
        ++captures;
        for (unsigned units : {0u, 1u}) {
            const Decoded d = decode(entry.path(), units);
            EXPECT_EQ(d.status, 0) << entry.path();
            EXPECT_TRUE(d.allJson) << entry.path();
            for (const QJsonObject& o : d.lines)
                for (const char* key : keys)
                    ASSERT_TRUE(o.contains(key)) << entry.path() << " lacks " << key;
            objects += d.lines.size();
        }
    }
    EXPECT_GT(captures, 50);
    EXPECT_GT(objects, 10000u);
}

// --position-format adds "position" to every object, to the digits the
// receiver sent (GeoConvert's answers for the same points: -g, -d, -u and -m
// with -p 2 for five decimals of a minute, -p 1 for four); nothing else of an
// object changes, and without the option there is no "position" at all.
TEST_F(Decode, PositionFormatAddsThePositionToTheReceiversDigits) {
    const fs::path path =
        writeTemp("controller_decode_position.pgl",
                  "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n"
                  "$GPGGA,123519,4807.03812,N,01131.00047,E,1,08,0.9,545.4,M,46.9,M,,\r\n"
                  "$GPRMC,123520,A,3351.4072,S,15112.9178,E,022.4,084.4,230394,003.1,W\r\n"
                  "$GPRMC,123521,V,3351.4072,S,15112.9178,E,,,230394,,\r\n");
    const struct {
        GPSPositionFormat format;
        const char* munich; // five decimals of a minute
        const char* sydney; // four
    } rows[] = {
        {GPSPositionFormat::Ddm, "48\u00B007.03812'N 011\u00B031.00047'E",
         "33\u00B051.4072'S 151\u00B012.9178'E"},
        {GPSPositionFormat::Dd, "48.1173020, 11.5166745", "-33.856787, 151.215297"},
        {GPSPositionFormat::Dms, "48\u00B007'02.2872\"N 011\u00B031'00.0282\"E",
         "33\u00B051'24.432\"S 151\u00B012'55.068\"E"},
        {GPSPositionFormat::Utm, "32n 687300.15 5332401.49", "56s 334900.2 6252290.2"},
        {GPSPositionFormat::Mgrs, "32U PU 8730015 3240148", "56H LH 349002 522902"},
        {GPSPositionFormat::Maidenhead, "JN58sc", "QF56od"},
    };
    const Decoded plain = decode(path);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(plain.lines.size(), 4u);
    for (const QJsonObject& line : plain.lines)
        EXPECT_FALSE(line.contains("position"));
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(GPSPositionFormatName(row.format)));
        const Decoded d = decode(path, 0, row.format);
        ASSERT_EQ(d.status, 0) << d.err;
        ASSERT_TRUE(d.allJson);
        ASSERT_EQ(d.lines.size(), 4u);
        const QString expected[] = {QString(), QString::fromUtf8(row.munich),
                                    QString::fromUtf8(row.sydney),
                                    // no fix: the last position stays, as in the window
                                    QString::fromUtf8(row.sydney)};
        for (std::size_t i = 0; i < d.lines.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(d.lines[i]["position"].toString(), expected[i]);
            QJsonObject others = d.lines[i];
            others.remove("position");
            EXPECT_EQ(others, plain.lines[i]);
        }
    }
    fs::remove(path);
}

TEST(DecodeArgs, PositionFormat) {
    std::string error;
    const char* mgrs[] = {"fixwatch", "--position-format", "mgrs", "--decode", "a.pgl"};
    const auto r = ParseFixwatchDecodeArgs(5, mgrs, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->positionFormat, GPSPositionFormat::Mgrs);
    const char* none[] = {"fixwatch", "--decode", "a.pgl"};
    const auto n = ParseFixwatchDecodeArgs(3, none, &error);
    ASSERT_TRUE(n) << error;
    EXPECT_FALSE(n->positionFormat.has_value());
    for (const char* bad : {"MGRS", "", "latlon"}) {
        SCOPED_TRACE(bad);
        error.clear();
        const char* args[] = {"fixwatch", "--decode", "a.pgl", "--position-format", bad};
        EXPECT_FALSE(ParseFixwatchDecodeArgs(5, args, &error));
        EXPECT_NE(error.find("--position-format takes ddm, dd, dms, utm, mgrs or maidenhead"),
                  std::string::npos)
            << error;
    }
}

// Captures of recent receivers: an RTK receiver's fix is named, never
// invalid, and the quality, corrections, heights and GST come out as sent.
TEST_F(Decode, QualityHeightsAndErrorEstimateOfRecentReceivers) {
    const fs::path modern = fs::path(FIX_CORPUS_DIR).parent_path() / "modern";
    const struct {
        const char* capture;
        const char* key;     // present on the last line
        QJsonValue expected; // its value there
    } rows[] = {
        {"skytraq-PX1172RH_DS.pgl", "quality", "RTK float"},
        {"skytraq-PX1172RH_DS.pgl", "diffStation", "0000"},
        {"skytraq-PX1172RH_DS.pgl", "altitudeMsl", 1127.63},
        {"skytraq-PX1172RH_DS.pgl", "geoidSeparation", -20.3},
        {"skytraq-PX1172RH_DS.pgl", "altitudeEllipsoid", 1107.33},
        {"quectel-L70.pgl", "gst",
         QJsonObject{{"rms", 4.5},
                     {"semiMajor", 8.1},
                     {"semiMinor", 4.6},
                     {"orientation", 128.0},
                     {"sigmaLat", 6.1},
                     {"sigmaLon", 7.0},
                     {"sigmaAlt", 14}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.capture) + " " + r.key);
        const Decoded d = decode(modern / r.capture);
        ASSERT_EQ(d.status, 0);
        ASSERT_TRUE(d.allJson);
        ASSERT_FALSE(d.lines.empty());
        EXPECT_EQ(d.lines.back().value(QLatin1String(r.key)), r.expected);
        int named = 0;
        for (const QJsonObject& o : d.lines) {
            const QString fix = o.value(QLatin1String("fix")).toString();
            const int quality = o.value(QLatin1String("fixQuality")).toInt();
            if (quality >= 3 && quality <= 8) {
                EXPECT_FALSE(fix.startsWith(QLatin1String("Invalid"))) << "line " << o["n"].toInt();
                if (!fix.isEmpty()) ++named;
            }
        }
        if (std::string(r.capture) == "skytraq-PX1172RH_DS.pgl") {
            EXPECT_GT(named, 100);
        }
    }
}

TEST(DecodeArgs, Parsing) {
    std::string error;
    const char* plain[] = {"fixwatch"};
    EXPECT_FALSE(ParseFixwatchDecodeArgs(1, plain, &error));
    const char* both[] = {"fixwatch", "--units", "2", "--decode", "a.pgl"};
    const auto r = ParseFixwatchDecodeArgs(5, both, &error);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->path, "a.pgl");
    EXPECT_EQ(r->units, SpeedUnits::kNauticalMiles);
    const char* bad[] = {"fixwatch", "--decode", "a.pgl", "--units", "-1"};
    EXPECT_FALSE(ParseFixwatchDecodeArgs(5, bad, &error));
    EXPECT_FALSE(error.empty());
    const char* noFile[] = {"fixwatch", "--decode"};
    EXPECT_FALSE(ParseFixwatchDecodeArgs(2, noFile, &error));
}

} // namespace

namespace {

// "GP1" for GPS 1: a satellite's name in the decoder's every-system list.
QString satelliteName(const QJsonObject& s) {
    return s.value(QLatin1String("system")).toString() +
           QString::number(s.value(QLatin1String("number")).toInt());
}

// "L1 C/A=33 L5-Q=39": the bands of a satellite with their strengths.
QString bandsOf(const QJsonObject& s) {
    QStringList out;
    for (const QJsonValue& g : s.value(QLatin1String("signals")).toArray())
        out << g[QLatin1String("band")].toString() + u'=' +
                   QString::number(g[QLatin1String("strength")].toInt());
    return out.join(u' ');
}

} // namespace

// Receivers that send one GSV group per system and signal: every line lists
// each satellite once with every band it is received on, its strength the
// strongest of them; a receiver without signal ids gets no "signals" key.
TEST_F(Decode, SatellitesOfSeveralBandsAreListedOnceWithEachBand) {
    const fs::path modern = fs::path(FIX_CORPUS_DIR).parent_path() / "modern";
    const struct {
        const char* capture;
        const char* satellite; // on the last line that lists satellites
        const char* bands;     // its bands there, as the capture's last GSV cycles give them
        int strength;
    } rows[] = {
        {"quectelLC79D-1.pgl", "GP1", "L1 C/A=33 L5-Q=39", 39},
        {"quectelLC79D-1.pgl", "GP4", "L1 C/A=45", 45},
        {"quectelLC79D-1.pgl", "GL70", "G1 C/A=37", 37},
        {"ublox-f9p-hpnmea.pgl", "GP14", "L1 C/A=34 L2C-L=38", 38},
        {"ublox-f9p-hpnmea.pgl", "GL78", "G1 C/A=41 G2 C/A=22", 41},
        {"skytraq-PX1172RH_DS.pgl", "GA36", "E1-BC=42 E5b=51", 51},
        {"skytraq-PX1172RH_DS.pgl", "GP5", "L1 C/A=47 L2C-L=48", 48},
        {"skytraq-PX1172RH_DS.pgl", "GB29", "B1I=50", 50},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.capture) + " " + r.satellite);
        const Decoded d = decode(modern / r.capture);
        ASSERT_EQ(d.status, 0);
        ASSERT_TRUE(d.allJson);
        const QJsonObject* last = nullptr;
        int severalBands = 0;
        for (const QJsonObject& o : d.lines) {
            // The every-system list (a GPS-only receiver's twelve slots have no system).
            if (!o.contains(QLatin1String("satsInView"))) continue;
            last = &o;
            QStringList seen;
            for (const QJsonValue& v : o.value(QLatin1String("sats")).toArray()) {
                const QJsonObject s = v.toObject();
                EXPECT_FALSE(seen.contains(satelliteName(s)))
                    << "line " << o["n"].toInt() << " lists " << satelliteName(s).toStdString()
                    << " twice";
                seen << satelliteName(s);
                const QJsonArray signalList = s.value(QLatin1String("signals")).toArray();
                int strongest = 0;
                for (const QJsonValue& g : signalList)
                    strongest = std::max(strongest, g[QLatin1String("strength")].toInt());
                if (!signalList.isEmpty()) {
                    EXPECT_EQ(s.value(QLatin1String("strength")).toInt(), strongest)
                        << "line " << o["n"].toInt() << " " << satelliteName(s).toStdString();
                }
                severalBands += signalList.size() >= 2 ? 1 : 0;
            }
        }
        ASSERT_NE(last, nullptr);
        EXPECT_GT(severalBands, 0);
        bool found = false;
        for (const QJsonValue& v : last->value(QLatin1String("sats")).toArray()) {
            const QJsonObject s = v.toObject();
            if (satelliteName(s) != QLatin1String(r.satellite)) continue;
            found = true;
            EXPECT_EQ(bandsOf(s).toStdString(), r.bands);
            EXPECT_EQ(s.value(QLatin1String("strength")).toInt(), r.strength);
        }
        EXPECT_TRUE(found);
    }
    // Several systems, no signal ids: the list as before, without the key.
    const Decoded plain = decode(modern / "cat-ms352.pgl");
    ASSERT_EQ(plain.status, 0);
    int lists = 0;
    for (const QJsonObject& o : plain.lines)
        for (const QJsonValue& v : o.value(QLatin1String("sats")).toArray()) {
            ++lists;
            EXPECT_FALSE(v.toObject().contains(QLatin1String("signals")));
        }
    EXPECT_GT(lists, 0);
}
