/*
 * Checks the functions that turn controller test data into what is displayed: register numbers
 * into grid cells and pair texts, Modbus frames into a hex line and a note number, and an encoder
 * measurement into verdict lines with a colour. The three tests share no state. The Modbus and
 * encoder tests walk tables of cases and stream the input into the failure message, so a broken
 * row can be found without a debugger.
 */
#include "tqv/proto/test_results.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace tqv::proto;

// Five register pairs fill a row, so the first member moves on every 2 registers and the second
// every 10. For 78, (78 - 50) / 2 = 14, which gives 14 % 5 + 1 = 5 and 14 / 5 + 1 = 3.
TEST(ProtoTestResults, RegisterPairsAndGridCells) {
    EXPECT_EQ(CellOfRegister(50), (GridCell{1, 1}));
    EXPECT_EQ(CellOfRegister(58), (GridCell{5, 1}));
    EXPECT_EQ(CellOfRegister(60), (GridCell{1, 2}));
    EXPECT_EQ(CellOfRegister(78), (GridCell{5, 3}));
    EXPECT_EQ(CellOfRegister(80), (GridCell{1, 4}));
    EXPECT_EQ(CellOfRegister(98), (GridCell{5, 5}));
    for (int n : {48, 49, 51, 99, 100}) EXPECT_FALSE(CellOfRegister(n)) << n;
    // All 25 pairs make the round trip, so the two mappings have to change together.
    for (int n = 50; n <= 98; n += 2) EXPECT_EQ(RegisterOfCell(*CellOfRegister(n)), n) << n;
    EXPECT_EQ(PairText({2, 3}), "72-73");
    EXPECT_EQ(PairText({5, 5}), "98-99");
    EXPECT_EQ(PairText({1, 1}), "50-51");
}

TEST(ProtoTestResults, ModbusFrameLine) {
    const std::vector<uint8_t> read = {0x01, 0x03, 0x00, 0x32, 0x00, 0x02, 0x65, 0xC4};
    // Two spaces follow the last byte as well, so 8 bytes give 32 characters.
    EXPECT_EQ(ModbusFrameHex(read), "01  03  00  32  00  02  65  C4  ");
    EXPECT_EQ(ModbusFrameHex({}), "");

    struct Case {
        std::vector<uint8_t> frame;
        int own;
        std::optional<int> note;
    };
    // The address is compared before the function is looked at: 02 03 with own address 1 gives 94,
    // not the 97 that function 3 would get.
    const Case cases[] = {
        {read, 1, 97},
        {{0x02, 0x03}, 1, 94},  // another slave's frame is still noted
        {{0x20, 0x01}, 32, 95},
        {{1, 2}, 1, 96},
        {{1, 5}, 1, 98},
        {{1, 6}, 1, 99},
        {{1, 16}, 1, 100},
        {{1, 4}, 1, {}},  // read input registers: no note
        {{1, 0x83}, 1, {}},
        {{1}, 1, {}},  // the function did not arrive
        {{7}, 1, 94},  // the address did
        {{}, 1, {}},
        {{0, 3}, 0, 97},  // nothing selected: the own address reads 0
    };
    for (const Case& c : cases) EXPECT_EQ(ModbusFrameNote(c.frame, c.own), c.note) << ModbusFrameHex(c.frame);
}

TEST(ProtoTestResults, EncoderVerdictAtTheEdgesOfEachWindow) {
    using K = EncoderKind;
    using C = VerdictColour;
    auto good = [](int32_t m, std::string_view suffix) {
        return EncoderVerdict{{{85, {}, {}}, {86, m, suffix}}, C::LightGreen};
    };
    auto absoluteOff = [](int32_t m) { return EncoderVerdict{{{86, m, {}}, {87, {}, {}}}, C::Orange}; };
    auto incrementalOff = [](int32_t m) {
        return EncoderVerdict{{{85, {}, {}}, {86, m, {}}, {87, {}, {}}}, C::Orange};
    };
    struct Case {
        int32_t m;
        K kind;
        int64_t expected;
        EncoderVerdict verdict;
    };
    // At 8 bit the edges 254 and 258 pass without a suffix, while the edges at 10 and 12 bit carry
    // theirs.
    const Case cases[] = {
        // 8 bit: |m - 256| <= 2
        {254, K::Absolute, 256, good(254, "")},
        {255, K::Absolute, 256, good(255, " (8 bit)")},
        {258, K::Absolute, 256, good(258, "")},
        {253, K::Absolute, 256, absoluteOff(253)},
        {259, K::Absolute, 256, absoluteOff(259)},
        // 10 bit
        {1022, K::Absolute, 1024, good(1022, " (10 bit)")},
        {1025, K::Absolute, 1024, good(1025, " (10 bit)")},
        {1026, K::Absolute, 1024, good(1026, " (10 bit)")},
        {1021, K::Absolute, 1024, absoluteOff(1021)},
        {1030, K::Absolute, 1024, absoluteOff(1030)},
        // 12 bit, the suffix without its opening parenthesis
        {4094, K::Absolute, 4096, good(4094, " 12 bit)")},
        {4098, K::Absolute, 4096, good(4098, " 12 bit)")},
        {4099, K::Absolute, 4096, absoluteOff(4099)},
        {4093, K::Absolute, 4096, absoluteOff(4093)},
        // incremental and none: |m - E| <= 5
        {1005, K::Incremental, 1000, good(1005, "")},
        {995, K::Incremental, 1000, good(995, "")},
        {1006, K::Incremental, 1000, incrementalOff(1006)},
        {994, K::Incremental, 1000, incrementalOff(994)},
        {1024, K::Incremental, 1024, good(1024, "")},  // no SSI suffix without SSI
        {5, K::None, 0, good(5, "")},
        {-6, K::None, 0, incrementalOff(-6)},
        // the lowest int32 against a positive expectation: no overflow
        {INT32_MIN, K::Incremental, INT32_MAX, incrementalOff(INT32_MIN)},
        {INT32_MIN, K::Absolute, 4096, absoluteOff(INT32_MIN)},
        {INT32_MIN, K::None, 0, incrementalOff(INT32_MIN)},
        {INT32_MAX, K::None, 0, incrementalOff(INT32_MAX)},
    };
    // INT32_MIN against INT32_MAX differs by 4294967295, which needs 64-bit arithmetic.
    for (const Case& c : cases) EXPECT_EQ(EncoderTestVerdict(c.m, 0, c.kind, c.expected), c.verdict) << c.m;

    // The result byte first, whatever was measured or chosen.
    for (K kind : {K::None, K::Incremental, K::Absolute}) {
        // 1000 measured against 1000 would pass as incremental, so red here shows that the result
        // byte decides first.
        EXPECT_EQ(EncoderTestVerdict(1000, 1, kind, 1000), (EncoderVerdict{{{90, {}, {}}, {91, {}, {}}}, C::PureRed}));
        EXPECT_EQ(EncoderTestVerdict(INT32_MIN, 2, kind, 0),
                  (EncoderVerdict{{{92, {}, {}}, {93, {}, {}}}, C::PureRed}));
        for (uint8_t r : {3, 255}) EXPECT_FALSE(EncoderTestVerdict(1000, r, kind, 1000)) << int(r);
    }
}
