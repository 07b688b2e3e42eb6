/*
 * Tests three ways of turning a double into text: with fixed decimals, with grouped whole digits,
 * and in the shortest general form. Tables of cases run through one helper that formats each value
 * with Polish and with English separators, so that a row shows that only the separators differ.
 * The rows centre on the limits of the precision, where rounding carries into a new digit or the
 * result switches to scientific notation.
 */
#include "common/numformat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using numformat::FormatFixed;
using numformat::FormatGeneral;
using numformat::FormatNumber;
using numformat::Separators;

// The decimal separator comes first, then the one between groups. The no-break space takes two
// bytes in UTF-8, so a separator cannot be a single char.
constexpr Separators kPolish{",", "\u00A0"};
constexpr Separators kEnglish{".", ","};

// One value in both separator styles.
struct Case {
    double Value;
    // The number of significant digits kept. A value with more whole digits than this after
    // rounding is shown in scientific notation.
    int Precision;
    // Its meaning depends on the function under test: decimals for FormatFixed and FormatNumber,
    // but the least number of exponent digits for FormatGeneral, where 2 gives E05.
    int Digits;
    const char* Polish;
    const char* English;
};

// Works for each of the three functions because they take the same arguments: value, precision,
// digits and separators.
template <typename Format>
void Check(Format format, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(format(c.Value, c.Precision, c.Digits, kPolish), c.Polish) << c.Value;
        EXPECT_EQ(format(c.Value, c.Precision, c.Digits, kEnglish), c.English) << c.Value;
    }
}

// The precision applies before the decimals are filled in: 1234567.5 at seven digits becomes
// 1234568, and its three decimals are then plain zeros. 9999999.5 rounds up to 10000000, which has
// eight whole digits, and so turns scientific as 1E7.
TEST(NumFormat, FixedRoundsOnceAndShowsTheDecimals) {
    Check(FormatFixed,
          {
              {1.5, 7, 3, "1,500", "1.500"},
              {-5.5, 7, 3, "-5,500", "-5.500"},
              {0.0, 7, 3, "0,000", "0.000"},
              {-0.0004, 7, 3, "0,000", "0.000"},  // rounds to zero: no sign
              {0.0006, 7, 3, "0,001", "0.001"},   // rounds up into the last decimal
              {2.5, 7, 0, "3", "3"},              // exact tie: away from zero
              {-2.5, 7, 0, "-3", "-3"},
              {50.0, 7, 0, "50", "50"},        // no separator without decimals
              {0.1f, 7, 3, "0,100", "0.100"},  // float32 0.1 is 0.100000001...
              {123.456789, 7, 3, "123,457", "123.457"},
              {1234567.5f, 7, 3, "1234568,000", "1234568.000"},  // seven significant digits win over three decimals
              {-999999.0f, 7, 3, "-999999,000", "-999999.000"},
              {999.9996, 7, 3, "1000,000", "1000.000"},  // carry through every digit
              // More digits before the separator than the precision: scientific.
              {12345678.0, 7, 3, "1,234568E7", "1.234568E7"},
              {9999999.5, 7, 3, "1E7", "1E7"},
              {-3.4028235e38f, 7, 3, "-3,402823E38", "-3.402823E38"},
          });
}

// Grouping has to follow rounding: 999.96 with one decimal becomes 1000.0 and only then needs a
// separator. 1e15 has 16 whole digits, one more than the precision of 15, so it is written as
// 1E15.
TEST(NumFormat, NumberGroupsTheWholeDigitsByThree) {
    Check(FormatNumber, {
                            {1234567.5, 15, 2, "1\u00A0234\u00A0567,50", "1,234,567.50"},
                            {999.96, 15, 1, "1\u00A0000,0", "1,000.0"},  // the carry opens a new group
                            {-1500.25, 15, 2, "-1\u00A0500,25", "-1,500.25"},
                            {123.0, 15, 0, "123", "123"},
                            {123456789012.0, 15, 0, "123\u00A0456\u00A0789\u00A0012", "123,456,789,012"},
                            {1234.5678, 4, 2, "1\u00A0235,00", "1,235.00"},  // four significant digits, then zeros
                            {12.34567, 5, 3, "12,346", "12.346"},
                            {0.0, 15, 2, "0,00", "0.00"},
                            {-0.004, 15, 2, "0,00", "0.00"},
                            {12345678.0, 7, 2, "1,234568E7", "1.234568E7"},  // scientific, never grouped
                            {1e15, 15, 0, "1E15", "1E15"},
                        });
}

// Small values stay in plain notation at 0.00001 but are scientific at 1.5e-7. 123456 has six
// whole digits against a precision of 5, so it is rounded to 1.2346 and given the exponent 05.
TEST(NumFormat, GeneralDropsTrailingZerosAndSwitchesToScientific) {
    Check(FormatGeneral, {
                             {2.5, 15, 0, "2,5", "2.5"},
                             {100.0, 7, 0, "100", "100"},
                             {1234567.0, 7, 0, "1234567", "1234567"},  // never grouped
                             {0.0, 7, 0, "0", "0"},
                             {1e20, 15, 0, "1E20", "1E20"},
                             {1.5e-7, 15, 0, "1,5E-7", "1.5E-7"},
                             {0.00001, 15, 0, "0,00001", "0.00001"},
                             {-1234.5678, 5, 2, "-1234,6", "-1234.6"},
                             {123456.0, 5, 2, "1,2346E05", "1.2346E05"},
                             {1.1, 3, 2, "1,1", "1.1"},
                         });
}

TEST(NumFormat, NonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // These texts take the place of the number altogether: precision, decimals and separators have
    // no effect, and only a minus sign before INF is kept.
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 7, 3, kPolish), "NAN");
    EXPECT_EQ(FormatNumber(inf, 15, 2, kPolish), "INF");
    EXPECT_EQ(FormatGeneral(-inf, 7, 0, kEnglish), "-INF");
}

}  // namespace
