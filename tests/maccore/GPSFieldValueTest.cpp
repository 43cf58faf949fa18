// Numbers out of sentence fields.
#include "GPSFieldValue.h"

#include <gtest/gtest.h>

#include <cmath>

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
