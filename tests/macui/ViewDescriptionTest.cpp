/*
 * Tests that ViewDescription turns the compass state, the data lamp and a satellite table into the
 * texts a screen reader speaks. A fixed English text table is passed in as the look-up function.
 * Each test builds the input, calls a static ViewDescription function and compares the whole
 * resulting string.
 */
#include "ViewDescription.h"
#include "SatelliteTable.h"

#include <QMap>

#include <gtest/gtest.h>

#include <ostream>

// Declared in Qt's namespace so argument-dependent lookup finds it, and gtest prints a failed
// QString comparison as readable text instead of bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* out) {
    *out << s.toStdString();
}
QT_END_NAMESPACE

namespace {

// The English texts of the table, as the program's text table gives them.
QString english(const QString& key) {
    // Built once on the first call; QMap::value() returns an empty QString for a key not in it.
    static const QMap<QString, QString> texts{
        {"NSAXHeading", QString::fromUtf8("Heading %1°")},
        {"NSAXNoHeading", "No heading"},
        {"NSAXLampNoData", "No data from the receiver"},
        {"NSAXLampUndecoded", "Data that is not decoded"},
        {"NSAXLampDecoded", "Decoded data"},
        {"NSAXInViewUsed", "%1 satellites in view, %2 used"},
        {"NSAXInViewSignal", "%1 satellites in view, %2 with a signal"},
        {"NSAXSatellite", QString::fromUtf8("%1: elevation %2°, azimuth %3°, signal %4 dB-Hz")},
        {"NSAXSatelliteUnplaced", "%1: no position, signal %2 dB-Hz"},
        {"NSAXUsed", "used"}};
    return texts.value(key);
}

// The heading is wrapped and padded to three digits: 45 gives "045", and 360 wraps to "000".
TEST(ViewDescription, CompassSaysTheHeadingInThreeDigitsOrThatThereIsNone) {
    struct Case {
        const char* legend;
        bool enabled;
        std::uint32_t heading;
        const char* expected;
    } cases[] = {
        {"north", true, 0, "Heading 000°"},
        {"two digits padded", true, 45, "Heading 045°"},
        {"last degree", true, 359, "Heading 359°"},
        {"a full turn is north", true, 360, "Heading 000°"},
        {"disabled tape shows no heading", false, 123, "No heading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(ViewDescription::compass(c.enabled, c.heading, english),
                  QString::fromUtf8(c.expected));
    }
}

TEST(ViewDescription, LampNamesEachStateAndTreatsAnUnknownStateAsNoData) {
    struct Case {
        const char* legend;
        DataReady state;
        const char* expected;
    } cases[] = {
        {"red", DataReady::kNoData, "No data from the receiver"},
        {"yellow", DataReady::kUndecoded, "Data that is not decoded"},
        {"green", DataReady::kDecoded, "Decoded data"},
        {"garbage state drawn red", static_cast<DataReady>(7), "No data from the receiver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(ViewDescription::lamp(c.state, english), QString::fromLatin1(c.expected));
    }
}

// A null look-up, or one returning an empty text, leaves the key itself as the spoken text.
TEST(ViewDescription, WithoutATextTableTheKeysStand) {
    EXPECT_EQ(ViewDescription::lamp(DataReady::kDecoded, nullptr), "NSAXLampDecoded");
    EXPECT_EQ(ViewDescription::compass(false, 0, [](const QString&) { return QString(); }),
              "NSAXNoHeading");
}

// With only GPS slots, the count is of slots set and of those with a strength above zero. Slots
// are listed in slot order, numbers are padded to two digits, and a negative strength reads as 0.
TEST(ViewDescription, GpsOnlySkyCountsSlotsInViewAndWithASignalAndListsEach) {
    SatelliteTable table;
    table.satellite(0)->set(4, 40, 120, 45);
    table.satellite(1)->set(2, 5, 0, 0);      // in view, not tracked
    table.satellite(5)->set(29, 77, 282, -3); // garbled strength: no signal
    EXPECT_EQ(ViewDescription::sky(table, english),
              QString::fromUtf8("3 satellites in view, 1 with a signal; "
                                "04: elevation 40°, azimuth 120°, signal 45 dB-Hz; "
                                "02: elevation 5°, azimuth 0°, signal 0 dB-Hz; "
                                "29: elevation 77°, azimuth 282°, signal 0 dB-Hz"));
    // With nothing in view, the text ends after the count, with no separator.
    table.clear();
    EXPECT_EQ(ViewDescription::sky(table, english), "0 satellites in view, 0 with a signal");

    // A slot whose position was out of range (elevation -1) has none.
    table.satellite(0)->set(7, -1, 0, 30);
    EXPECT_EQ(ViewDescription::sky(table, english),
              "1 satellites in view, 1 with a signal; 07: no position, signal 30 dB-Hz");
}

TEST(ViewDescription, SkyOfSeveralSystemsCountsTheUsedAndNamesEachSystem) {
    SatelliteTable table;
    // As the expected text shows, the sixth field says whether there is a position and the seventh
    // whether the satellite is used. The count then reads "used" instead of "with a signal".
    table.setSky({{'G', 5, 40, 120, 45, true, true},
                  {'R', 71, 10, 300, 30, true, false},
                  {'E', 3, 0, 0, 0, false, true}});
    EXPECT_EQ(ViewDescription::sky(table, english),
              QString::fromUtf8("3 satellites in view, 2 used; "
                                "G05: elevation 40°, azimuth 120°, signal 45 dB-Hz, used; "
                                "R71: elevation 10°, azimuth 300°, signal 30 dB-Hz; "
                                "E03: no position, signal 0 dB-Hz, used"));
}

} // namespace
