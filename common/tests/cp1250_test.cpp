/*
 * Tests the mapping between single code page bytes and Unicode in both directions, through whole
 * UTF-8 strings and through single characters. The first test covers the 256 byte values as a set,
 * the second pins particular pairs, and the third feeds characters and broken UTF-8 that have no
 * byte and expects a question mark in their place.
 */
#include "common/cp1250.h"

#include <gtest/gtest.h>

#include <set>

TEST(Cp1250, EveryByteSurvivesRoundTripThroughUtf8) {
    std::string all;
    // The zero byte is part of the string too, so the conversions have to go by the string's
    // length and not stop at a terminator.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = cp1250::ToUtf8(all);
    EXPECT_EQ(cp1250::FromUtf8(utf8), all);

    std::set<char32_t> seen;
    // There are 256 inputs, so 256 distinct results mean that no two bytes share a code point. A
    // shared one could not be turned back into both bytes.
    for (int b = 0; b < 256; ++b) seen.insert(cp1250::ToUnicode(static_cast<uint8_t>(b)));
    EXPECT_EQ(seen.size(), 256u) << "the table must be bijective";
}

TEST(Cp1250, PolishLettersAndUnassignedBytes) {
    struct Case {
        uint8_t byte;
        char32_t cp;
    };
    // The last five rows are bytes without a character of their own: they map to the code point of
    // the same number, such as 0x81 to U+0081, which keeps them reversible.
    const Case cases[] = {
        {0xB9, U'ą'}, {0xA5, U'Ą'}, {0xE6, U'ć'}, {0xEA, U'ę'}, {0xB3, U'ł'}, {0xA3, U'Ł'},
        {0xF1, U'ń'}, {0xF3, U'ó'}, {0x9C, U'ś'}, {0x9F, U'ź'}, {0xBF, U'ż'}, {0xAF, U'Ż'},
        {0x80, U'€'}, {0x81, 0x81}, {0x83, 0x83}, {0x88, 0x88}, {0x90, 0x90}, {0x98, 0x98},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1250::ToUnicode(c.byte), c.cp) << int(c.byte);
        EXPECT_EQ(cp1250::FromUnicode(c.cp), c.byte) << int(c.byte);
    }
    // The literal is split before "d" because d is a hex digit: "\xB9d" would be read as one
    // escape too large for a char.
    EXPECT_EQ(cp1250::FromUtf8("Błąd"), std::string("B\xB3\xB9"
                                                    "d"));
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // Latin-1 letters the code page lacks get no near letter: "ñ" is not "ń".
    EXPECT_EQ(cp1250::FromUtf8("Espa\u00F1a"), "Espa?a");
    EXPECT_EQ(cp1250::FromUnicode(U'\u00D1'), '?');            // Ñ
    EXPECT_EQ(cp1250::FromUnicode(U'\u00E0'), '?');            // à
    EXPECT_EQ(cp1250::FromUtf8("a\u65E5b"), "a?b");            // CJK
    // The four bytes of the emoji count as one character and give one question mark, not four.
    EXPECT_EQ(cp1250::FromUtf8("x\xF0\x9F\x98\x80y"), "x?y");  // emoji
    EXPECT_EQ(cp1250::FromUtf8("\xC3"), "?");                  // truncated sequence
    EXPECT_EQ(cp1250::FromUtf8("\x80z"), "?z");                // stray continuation byte
}
