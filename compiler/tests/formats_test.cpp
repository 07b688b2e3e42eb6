#include "compiler/formats.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct NumberCase {
    double Value;
    int Precision;
    int Digits;
    const char* Text;
};

TEST(FormatFixed, RoundsOnceAndShowsTheDecimals) {
    const NumberCase cases[] = {
        {1.5, 7, 3, "1,500"},
        {-5.5, 7, 3, "-5,500"},
        {0.0, 7, 3, "0,000"},
        {-0.0004, 7, 3, "0,000"},        // rounds to zero: no sign
        {0.0006, 7, 3, "0,001"},         // rounds up into the last decimal
        {2.5, 7, 0, "3"},                // exact tie: away from zero
        {-2.5, 7, 0, "-3"},
        {50.0, 7, 0, "50"},              // no separator without decimals
        {0.1f, 7, 3, "0,100"},           // float32 0.1 is 0.100000001...
        {123.456789, 7, 3, "123,457"},
        {1234567.5f, 7, 3, "1234568,000"},  // seven significant digits win over three decimals
        {-999999.0f, 7, 3, "-999999,000"},
        {999.9996, 7, 3, "1000,000"},    // carry through every digit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.Value, c.Precision, c.Digits), c.Text) << c.Value;
    }
}

TEST(FormatFixed, TooManyIntegerDigitsTurnScientific) {
    EXPECT_EQ(FormatFixed(12345678.0, 7, 3), "1,234568E7");
    EXPECT_EQ(FormatFixed(9999999.5, 7, 3), "1E7");
    EXPECT_EQ(FormatFixed(-3.4028235e38f, 7, 3), "-3,402823E38");
}

TEST(FormatGeneral, DropsTrailingZerosAndSwitchesToScientific) {
    const NumberCase cases[] = {
        {2.5, 15, 0, "2,5"},
        {100.0, 7, 0, "100"},
        {0.0, 7, 0, "0"},
        {1e20, 15, 0, "1E20"},
        {1.5e-7, 15, 0, "1,5E-7"},
        {0.00001, 15, 0, "0,00001"},
        {-1234.5678, 5, 2, "-1234,6"},
        {123456.0, 5, 2, "1,2346E05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral(c.Value, c.Precision, c.Digits), c.Text) << c.Value;
    }
}

TEST(FormatNumbers, NonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 7, 3), "NAN");
    EXPECT_EQ(FormatFixed(inf, 7, 3), "INF");
    EXPECT_EQ(FormatGeneral(-inf, 7, 0), "-INF");
}

TEST(FormatDateTime, ShortDateAndLongTime) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    EXPECT_EQ(FormatDate(when), "2026-12-07");
    EXPECT_EQ(FormatTime(when), "09:05:03");
}

}  // namespace
