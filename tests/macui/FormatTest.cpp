// The three display formatters, row by row, with the single-precision
// arithmetic the fields have always shown.
#include "NSCogFormatter.h"
#include "NSPositionFormatter.h"
#include "NSSogFormatter.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Rows using kLon expect three-digit degrees and E or W letters, where latitude rows get two
// digits and N or S.
constexpr int32_t kLat = NSPositionFormatter::kLatitude;
constexpr int32_t kLon = 1;
// A formatter that declines a value returns no string at all, which this names.
const std::optional<QString> kNoString = std::nullopt;

// The literals are decoded as UTF-8 so that the º in expected strings compares as the single
// character U+00BA.
std::optional<QString> text(const char* s) {
    return QString::fromUtf8(s);
}

// format is the layout code. Only layout 1 produces text in these rows.
struct PositionRow {
    const char* legend;
    int32_t orientation;
    int32_t format;
    bool align;
    QVariant value;
    std::optional<QString> expected;
};

// Minutes are the fraction times 60: 37.775 gives 37º 46.50'. An aligned latitude gets two leading
// spaces to match longitude's three-digit width. 10.99999 gives 59.9994 minutes, which print as
// 60.00 while the degrees stay 10.
TEST(NSPositionFormatter, FormatsDegreesAndDecimalMinutes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const PositionRow rows[] = {
        {"latitude aligned", kLat, 1, true, 37.775, text("  37º46.50'N")},
        {"longitude west", kLon, 1, false, -122.4194, text("122º25.16'W")},
        {"align ignored for longitude", kLon, 1, true, -122.4194, text("122º25.16'W")},
        {"5.1 is just below 5.1 as a float", kLat, 1, false, 5.1, text("05º06.00'N")},
        {"zero latitude is north", kLat, 1, true, 0.0, text("  00º00.00'N")},
        {"zero longitude is east", kLon, 1, false, 0.0, text("000º00.00'E")},
        {"minus zero is north", kLat, 1, false, -0.0, text("00º00.00'N")},
        {"between -1 and 0: sign only in the letter", kLat, 1, false, -0.5, text("00º30.00'S")},
        {"longitude 180", kLon, 1, false, 180.0, text("180º00.00'E")},
        {"minutes round to 60, no carry", kLat, 1, false, 10.99999, text("10º60.00'N")},
        {"single-precision input (double gives 00.01)", kLat, 1, false, 0.00025,
         text("00º00.02'N")},
        {"integer number object", kLat, 1, false, 45, text("45º00.00'N")},
        {"float number object", kLon, 1, false, 8.25f, text("008º15.00'E")},
        {"layout other than 1", kLat, 2, false, 37.775, kNoString},
        {"layout 0", kLon, 0, false, 37.775, kNoString},
        {"not a number object", kLat, 1, false, QStringLiteral("37.775"), kNoString},
        {"not a number: NaN", kLat, 1, false, nan, kNoString},
        {"not a number: infinity", kLon, 1, false, -inf, kNoString},
        {"degrees beyond 32 bits", kLon, 1, false, 1.0e10, kNoString},
    };
    // Both entry points are expected to agree for every row here, including the rows with no
    // string.
    for (const PositionRow& row : rows) {
        NSPositionFormatter formatter(row.orientation, row.format);
        formatter.setAlign(row.align);
        EXPECT_EQ(formatter.formatPosition(row.value), row.expected) << row.legend;
        EXPECT_EQ(formatter.stringForObjectValue(row.value), row.expected) << row.legend;
    }
}

// The two entry points differ only for an empty QVariant: stringForObjectValue gives an empty
// string, while formatPosition gives no string.
TEST(NSPositionFormatter, NoObjectGivesAnEmptyStringButNoPosition) {
    NSPositionFormatter formatter(kLat, 1);
    EXPECT_EQ(formatter.stringForObjectValue(QVariant()), std::optional<QString>(QString()));
    EXPECT_EQ(formatter.formatPosition(QVariant()), kNoString);
}

// A new formatter is unaligned, so 1.5 prints without leading spaces as 01º30.00'N.
TEST(NSPositionFormatter, StartsUnalignedWithItsLayout) {
    NSPositionFormatter formatter(kLat, 1);
    EXPECT_FALSE(formatter.align());
    EXPECT_EQ(formatter.format(), 1);
    EXPECT_EQ(formatter.stringForObjectValue(1.5), text("01º30.00'N"));
}

// The degree mark is U+00BA, the masculine ordinal; U+00B0, the degree sign, must not appear.
TEST(NSPositionFormatter, UsesTheMasculineOrdinalNotTheDegreeSign) {
    NSPositionFormatter formatter(kLon, 1);
    const QString shown = formatter.formatPosition(1.0).value_or(QString());
    EXPECT_TRUE(shown.contains(QChar(0x00BA))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QChar(0x00B0))) << shown.toStdString();
}

// units is a raw number so that codes outside the enum can be cast and fed to setUnits.
struct SogRow {
    const char* legend;
    uint32_t units;
    QVariant knots;
    QString expected;
};

// 10 knots shows as 11.5 MPH and 18.5 KM/H. Code 3 and an all-ones code both fall back to knots.
// Non-number objects and an empty QVariant give an empty string.
TEST(NSSogFormatter, ShowsSpeedInTheChosenUnit) {
    const SogRow rows[] = {
        {"miles", 0, 10.0, QStringLiteral("11.5 MPH")},
        {"kilometres", 1, 10.0, QStringLiteral("18.5 KM/H")},
        {"nautical miles", 2, 10.0, QStringLiteral("10.0 KNOTS")},
        {"code 3 shows knots", 3, 10.0, QStringLiteral("10.0 KNOTS")},
        {"nothing selected (all ones) shows knots", 0xFFFFFFFFu, 10.0,
         QStringLiteral("10.0 KNOTS")},
        {"stopped", 0, 0.0, QStringLiteral("0.0 MPH")},
        // 1.1507794 would give 14.4.
        {"the program's miles factor", 0, 12.47, QStringLiteral("14.3 MPH")},
        // Double precision, or one knots-to-km factor, would give 797.1.
        {"kilometres through miles in single precision", 1, 430.38, QStringLiteral("797.0 KM/H")},
        {"integer number object", 2, 7, QStringLiteral("7.0 KNOTS")},
        {"no object", 0, QVariant(), QString()},
        {"not a number object", 0, QStringLiteral("10"), QString()},
    };
    // A fresh formatter for each row keeps units from carrying over between rows.
    for (const SogRow& row : rows) {
        NSSogFormatter formatter;
        formatter.setUnits(static_cast<SpeedUnits>(row.units));
        EXPECT_EQ(formatter.stringForObjectValue(row.knots), row.expected) << row.legend;
    }
}

TEST(NSSogFormatter, StartsInMiles) {
    NSSogFormatter formatter;
    EXPECT_EQ(formatter.units(), SpeedUnits::kMiles);
    EXPECT_EQ(formatter.stringForObjectValue(10.0), QStringLiteral("11.5 MPH"));
}

struct CogRow {
    const char* legend;
    float variation;
    bool magnetic;
    QVariant course;
    QString expected;
};

// The variation is subtracted and the result wrapped into 0..359, then truncated: 2 - 5 = -3 gives
// 357, and 90 - 0.005 = 89.995 gives 89. A variation is shown as MAG only past a small magnitude:
// 0.005 and 0.01f stay TRUE, while -0.02 (90.02, shown as 90) becomes MAG. NaN and out-of-range
// values give an empty string.
TEST(NSCogFormatter, ShowsWholeDegreesWithReference) {
    const CogRow rows[] = {
        {"just below a full turn", 0, false, 359.7, QStringLiteral("359º TRUE")},
        {"359 stays", 0, false, 359.0, QStringLiteral("359º TRUE")},
        {"359.5 after both corrections", 0, false, 359.5, QStringLiteral("359º TRUE")},
        {"full turn is 0", 0, false, 360.0, QStringLiteral("0º TRUE")},
        {"truncated, not rounded", 0, false, 0.4, QStringLiteral("0º TRUE")},
        {"no leading zeros", 0, false, 7.9, QStringLiteral("7º TRUE")},
        {"negative course", 0, false, -10.0, QStringLiteral("350º TRUE")},
        {"variation wraps below 0", 5.0f, false, 2.0, QStringLiteral("357º MAG")},
        {"small variation is still true", 0.005f, false, 90.0, QStringLiteral("89º TRUE")},
        // 0.01f widened to double is just below 0.01.
        {"0.01f is below the double threshold", 0.01f, false, 90.0, QStringLiteral("89º TRUE")},
        {"negative variation", -0.02f, false, 90.0, QStringLiteral("90º MAG")},
        {"magnetic flag alone", 0, true, 45.0, QStringLiteral("45º MAG")},
        {"integer number object", 0, false, 180, QStringLiteral("180º TRUE")},
        {"no object", 0, false, QVariant(), QString()},
        {"not a number object", 0, false, QStringLiteral("90"), QString()},
        {"NaN", 0, false, std::numeric_limits<double>::quiet_NaN(), QString()},
        {"beyond a 32-bit integer", 0, false, 1.0e12, QString()},
    };
    // setMagnetic is called only when a row asks for it, so the other rows exercise the default
    // reference.
    for (const CogRow& row : rows) {
        NSCogFormatter formatter;
        formatter.setVariation(row.variation);
        if (row.magnetic) formatter.setMagnetic(true);
        EXPECT_EQ(formatter.stringForObjectValue(row.course), row.expected) << row.legend;
    }
}

// setMagnetic(false) also resets the variation to 0, so 10 with a variation of 3 goes from 7º MAG
// back to 10º TRUE.
TEST(NSCogFormatter, ClearingMagneticClearsTheVariation) {
    NSCogFormatter formatter;
    formatter.setVariation(3.0f);
    formatter.setMagnetic(true);
    EXPECT_EQ(formatter.variation(), 3.0f);
    EXPECT_EQ(formatter.stringForObjectValue(10.0), QStringLiteral("7º MAG"));
    formatter.setMagnetic(false);
    EXPECT_EQ(formatter.variation(), 0.0f);
    EXPECT_EQ(formatter.stringForObjectValue(10.0), QStringLiteral("10º TRUE"));
}

// Through the NSFormatter base pointer, each formatter refuses to parse text. getObjectValue
// returns false and leaves both the value and the error string exactly as they were passed in.
TEST(NSFormatter, TypedTextIsNeverConvertedBack) {
    NSPositionFormatter position(kLat, 1);
    NSSogFormatter sog;
    NSCogFormatter cog;
    const NSFormatter* formatters[] = {&position, &sog, &cog};
    for (const NSFormatter* formatter : formatters) {
        QVariant value(12.5);
        QString error = QStringLiteral("untouched");
        EXPECT_FALSE(formatter->getObjectValue(&value, QStringLiteral("12.5"), &error));
        EXPECT_EQ(value, QVariant(12.5));
        EXPECT_EQ(error, QStringLiteral("untouched"));
    }
}

} // namespace
