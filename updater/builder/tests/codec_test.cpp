// XTEA, the key text and the information page.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "builder/image_builder.h"
#include "builder/info_page.h"
#include "builder/xtea.h"

namespace fenwoll {
namespace {

// Works on words directly, so a failure here points at the rounds themselves and not at byte
// order, which the next test covers.
TEST(Xtea, PublishedVectors) {
    // Needham and Wheeler's reference code on 32-bit words, 32 cycles.
    struct Case {
        XteaKey key;
        uint32_t in0, in1, out0, out1;
    };
    const Case cases[] = {
        {{0x00112233, 0x44556677, 0x8899aabb, 0xccddeeff}, 0x01234567, 0x89abcdef, 0xb8bf2821, 0x622b5b30},
        {{0xd94576cd, 0x1a5f99e4, 0x155dc7be, 0xc5d33df2}, 0xd5139960, 0x7f7aa9d7, 0x782e4e13, 0x1c5ba746},
    };
    for (const Case& c : cases) {
        uint32_t v[2] = {c.in0, c.in1};
        XteaEncipherWords(kXteaCycles, v, c.key);
        EXPECT_EQ(v[0], c.out0);
        EXPECT_EQ(v[1], c.out1);
    }
}

TEST(Xtea, DefaultKeyTextGivesLittleEndianWordsAndBlocks) {
    // The first 16 characters "0x5D3E0B7A, 0x4C" as four little-endian words.
    const auto key = KeyFromText(kDefaultKeyText);
    ASSERT_TRUE(key);
    // The characters "0x5D" are bytes 30 78 35 44, which read little-endian give 0x44357830.
    EXPECT_EQ(*key, (XteaKey{0x44357830, 0x42304533, 0x202c4137, 0x43347830}));

    std::array<uint8_t, 8> block = {0, 1, 2, 3, 4, 5, 6, 7};
    XteaEncipher(kXteaCycles, block.data(), *key);
    // Pins the byte order of both the load and the store around the rounds.
    EXPECT_EQ(block, (std::array<uint8_t, 8>{0x03, 0xdd, 0xcd, 0x06, 0x50, 0x83, 0x21, 0xa9}));

    EXPECT_FALSE(KeyFromText("0123456789abcde"));  // 15 characters
    EXPECT_TRUE(KeyFromText("0123456789abcdef"));
}

TEST(InfoPage, ProcessorNumber) {
    // 2 * 32 + 256 / 64 = 68; the next two are 32 + 1 = 33 and 64 + 16 = 80.
    EXPECT_EQ(ProcessorNumber(2048, 256), 68);
    EXPECT_EQ(ProcessorNumber(1024, 64), 33);
    EXPECT_EQ(ProcessorNumber(2048, 1024), 80);
}

TEST(InfoPage, VersionTextTakesCommaOrPoint) {
    // These values are exact in binary, so comparing floats with EXPECT_EQ is sound. An empty
    // optional would compare unequal.
    EXPECT_EQ(ParseVersionText("1,00"), 1.0f);
    EXPECT_EQ(ParseVersionText("2.5"), 2.5f);
    EXPECT_EQ(ParseVersionText(" 3,25 "), 3.25f);
    // Covers empty text, letters, a second separator, a trailing character, an exponent and a
    // separator without digits.
    for (const char* bad : {"", "abc", "1,2,3", "1.0x", "1e3", ","}) {
        EXPECT_FALSE(ParseVersionText(bad)) << bad;
    }
}

TEST(InfoPage, FieldsAndTextCuts) {
    InfoPageFields f;
    f.firmwareLength = 0x00018800;
    f.crc = 0x4B37;  // stored low-order byte first
    f.version = 1.0f;
    // Eight characters over the limit, to show the cut.
    f.name = std::string(40, 'N');
    f.processorNumber = 68;
    f.info = "";
    f.year = 2013;
    f.month = 6;
    f.day = 21;
    // Starts from zeros, so a byte that WriteInfoPage failed to fill would show up as 0 instead of
    // 0xFF.
    std::vector<uint8_t> page(kInfoPageSize, 0);
    WriteInfoPage(page.data(), f);

    const std::vector<uint8_t> head(page.begin(), page.begin() + 15);
    // The length 0x18800 appears as 00 88 01 00, low byte first, while 1.0f appears as 3F 80 00
    // 00, high byte first. The last byte is the name length after the cut.
    EXPECT_EQ(head, (std::vector<uint8_t>{0xD1, 0xC2, 0xB3, 0xA4, 0x00, 0x88, 0x01, 0x00, 0x37, 0x4B, 0x3F, 0x80, 0x00,
                                          0x00, 32}));
    // Byte 46 is the last of the 32 name bytes that begin at 15; byte 47 belongs to no field.
    EXPECT_EQ(page[46], 'N');
    EXPECT_EQ(page[47], 0xFF);
    EXPECT_EQ(page[48], 68);
    EXPECT_EQ(page[49], 0);     // empty info text
    EXPECT_EQ(page[50], 0xFF);  // its bytes keep the fill
    // 2013 - 1900 = 113.
    EXPECT_EQ(page[100], 113);
    EXPECT_EQ(page[101], 6);
    EXPECT_EQ(page[102], 21);
    for (size_t i = 103; i < kInfoPageSize; ++i) ASSERT_EQ(page[i], 0xFF) << i;
}

}  // namespace
}  // namespace fenwoll
