/*
 * Tests the parsers that turn text into numbers and report refused text as an empty optional. Two
 * integer parsers run over the same table to show where they differ, and two float parsers follow:
 * one for float32 with a decimal comma, and one for double with exponents and a choice of
 * separators. The tables pair values just inside a type's range with the nearest ones outside it,
 * and check that text is accepted whole or not at all.
 */
#include "common/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using numtext::DotToComma;
using numtext::ParseCommaFloat;
using numtext::ParseDecimalInt;
using numtext::ParseLibraryInt;

TEST(NumText, DotToCommaReplacesEveryDot) {
    std::string s = "1.5.a.";
    DotToComma(s);
    EXPECT_EQ(s, "1,5,a,");
}

TEST(NumText, IntegerConversions) {
    struct Case {
        const char* text;
        // An empty optional means the text must be refused, which keeps a refusal apart from a
        // parsed 0.
        std::optional<int32_t> dec;
        std::optional<int32_t> lib;
    };
    // The two parsers agree on decimal text and differ on hexadecimal, which only ParseLibraryInt
    // takes, after "$" or "0x": $32 is 3 * 16 + 2 = 50. Hex digits fill the 32 bits as a pattern,
    // so $FFFFFFFF is -1, while $100000000 needs a 33rd bit and is refused. Decimal text is held
    // to the signed range instead.
    const Case cases[] = {
        {"0", 0, 0},
        {"+17", 17, 17},
        {"-42", -42, -42},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt, std::nullopt},
        {"-2147483649", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"-abc", std::nullopt, std::nullopt},
        {"1e5", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
        {"$32", std::nullopt, 0x32},
        {"0x1F", std::nullopt, 31},
        {"$FFFFFFFF", std::nullopt, -1},
        {"$", std::nullopt, std::nullopt},
        {"$1G", std::nullopt, std::nullopt},
        {"$100000000", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDecimalInt(c.text), c.dec) << c.text;
        EXPECT_EQ(ParseLibraryInt(c.text), c.lib) << c.text;
    }
}

TEST(NumText, FloatConversionsUseTheDecimalComma) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // A digit on one side of the comma is enough, but a comma alone is refused. The long number
    // ending in 440 is the largest finite float32; overflow is refused and not turned into
    // infinity.
    const Case cases[] = {
        {"1,5", 1.5f},
        {"5,", 5.0f},
        {",25", 0.25f},
        {"-0,002", -0.002f},
        {"+9999", 9999.0f},
        {"15,5", 15.5f},
        {"1.5", std::nullopt},  // the caller turns "." into "," first
        {"1,5,", std::nullopt},
        {",", std::nullopt},
        {"", std::nullopt},
        {"-abc", std::nullopt},
        {"1e5", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"0x10", std::nullopt},
        {"340282346638528859811704183484516925440", 3.4028234663852886e38f},
        {"340282366920938463463374607431768211456", std::nullopt},  // 2^128: beyond float32
        {"99999999999999999999999999999999999999999,5", std::nullopt},
    };
    for (const auto& c : cases) {
        // The comparison is exact, without a tolerance, so a parsed value must be the same float32
        // as the literal.
        EXPECT_EQ(ParseCommaFloat(c.text), c.value) << c.text;
    }
    // This is 1e-61, far below the smallest float32 above zero. Unlike overflow, a value too small
    // to hold is accepted and becomes 0.
    std::string tiny = "0," + std::string(60, '0') + "1";
    // Stops the test if the text was refused, since dereferencing an empty optional is undefined.
    ASSERT_TRUE(ParseCommaFloat(tiny).has_value());
    EXPECT_EQ(*ParseCommaFloat(tiny), 0.0f);
}

TEST(NumText, UserFloatIsStrict) {
    using numtext::kCommaOrPoint;
    using numtext::ParseUserFloat;
    struct Case {
        const char* text;
        // A set of characters, each of which may serve as the decimal separator; the number itself
        // may still contain only one.
        std::string_view separators;
        std::optional<double> value;
    };
    // The range is judged on the whole value, not on the exponent alone: 0,001e309 is 1e306 and
    // fits, and 0e999999 is simply 0. The exponent of twenty nines does not even fit a 64-bit
    // integer, so it must be refused without wrapping round to a small one.
    const Case cases[] = {
        {"1,5", ",", 1.5},
        {"1.5", ",", std::nullopt},  // only the given separator
        {"1.5", ".", 1.5},
        {"1,5", kCommaOrPoint, 1.5},
        {"1.5", kCommaOrPoint, 1.5},
        {"1,5.5", kCommaOrPoint, std::nullopt},  // one separator at most
        {"1,5,5", ",", std::nullopt},
        {"-0,25", ",", -0.25},
        {"+7", ",", 7.0},
        {",5", ",", 0.5},
        {"5,", ",", 5.0},
        {"2,5e3", ",", 2500.0},
        {"2,5E-3", ",", 0.0025},
        {"1e+2", ",", 100.0},
        {"5,e3", ",", 5000.0},
        {"4e-320", ",", 4e-320},  // subnormal
        {"123456789,125", ",", 123456789.125},
        {"", ",", std::nullopt},
        {",", ",", std::nullopt},  // no digit
        {"-", ",", std::nullopt},
        {"e5", ",", std::nullopt},
        {",e5", ",", std::nullopt},
        {"1e", ",", std::nullopt},  // exponent without digits
        {"1e+", ",", std::nullopt},
        {"1e5,5", ",", std::nullopt},
        {"--1", ",", std::nullopt},
        {" 1", ",", std::nullopt},
        {"1 ", ",", std::nullopt},
        {"1 000", ",", std::nullopt},  // no grouping
        {"1.000,5", ",", std::nullopt},
        {"nan", kCommaOrPoint, std::nullopt},
        {"inf", kCommaOrPoint, std::nullopt},
        {"-infinity", kCommaOrPoint, std::nullopt},
        {"0x10", kCommaOrPoint, std::nullopt},
        {"1f", ",", std::nullopt},
        {"1e308", ",", 1e308},
        {"1e309", ",", std::nullopt},  // beyond double
        {"-1e309", ",", std::nullopt},
        {"0,001e309", ",", 1e306},
        {"1e99999999999999999999", ",", std::nullopt},
        {"1e-400", ",", 0.0},  // too small: zero
        {"0e999999", ",", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseUserFloat(c.text, c.separators), c.value) << c.text << " with " << c.separators;
    }
    // -0.0 compares equal to 0.0, so the table could not show a lost sign; signbit does. The
    // second value is too small for a double and must keep its minus when it becomes zero.
    EXPECT_TRUE(std::signbit(*ParseUserFloat("-0", ",")));
    EXPECT_TRUE(std::signbit(*ParseUserFloat("-1e-400", ",")));
}
