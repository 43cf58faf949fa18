// Numbers out of sentence fields.
#include "GPSFieldValue.h"
#include "DecimalText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

TEST(GPSFieldValue, FloatTakesTheLeadingNumber) {
    const struct {
        const char* in;
        float out;
    } rows[] = {{"12.5", 12.5f}, {" -3", -3.0f}, {"+2.", 2.0f},    {".5x", 0.5f}, {"1e2", 100.0f},
                {"1e", 1.0f},    {"abc", 0.0f},  {"", 0.0f},       {"-", 0.0f},   {"inf", 0.0f},
                {"nan", 0.0f},   {"0x10", 0.0f}, {"545.4", 545.4f}};
    for (const auto& row : rows)
        EXPECT_EQ(GPSFieldFloat(row.in), row.out) << row.in;
    EXPECT_TRUE(std::isinf(GPSFieldFloat("1e99")));
}

TEST(GPSFieldValue, IntegersSaturateAndDigitsTakeNoSign) {
    const struct {
        const char* in;
        std::int32_t asInt, asDigits;
    } rows[] = {{"42", 42, 42},
                {" -7", -7, 0},
                {"3.9", 3, 3},
                {"x", 0, 0},
                {"", 0, 0},
                {"99999999999999999999", 2147483647, 2147483647},
                {"-99999999999", -2147483647 - 1, 0}};
    for (const auto& row : rows) {
        EXPECT_EQ(GPSFieldInt(row.in), row.asInt) << row.in;
        EXPECT_EQ(GPSFieldDigits(row.in), row.asDigits) << row.in;
    }
}

// Rounded as the C library's reader rounds, at the edges of the float range too.
TEST(GPSFieldValue, DecimalTextRoundsAsStrtof) {
    const char* rows[] = {
        "545.4",   "0.1",          "-0",           "+.5",
        "5.",      "16777217",     "0.30000001",   "1e39",
        "-1e39",   "1e-50",        "1.4e-45",      "7.006e-46",
        "1e-40",   "3.4028235e38", "3.4028236e38", "123456789012345678901234567890",
        "4807.038"};
    for (const char* row : rows) {
        const float expected = std::strtof(row, nullptr);
        const float got = DecimalTextValue(row);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << row << ": " << got;
    }
}

// Qt sets the C library's locale from the environment; a decimal comma there
// must not change how received numbers are read.
TEST(GPSFieldValue, NumbersIgnoreADecimalCommaLocale) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(GPSFieldFloat("545.4"), 545.4f) << comma;
    EXPECT_EQ(GPSFieldFloat("1.5e1"), 15.0f) << comma;
    std::setlocale(LC_NUMERIC, before.c_str());
}
