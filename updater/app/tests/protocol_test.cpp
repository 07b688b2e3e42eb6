/*
 * Checks the functions that turn an upload into bytes and texts, without a device. A block of 32
 * bytes first becomes a 36-byte payload (index, data, checksum), which is then wrapped in a report
 * of the device's length. The expected reports are written out by hand, so a change of byte order
 * or padding shows up here.
 */
#include "protocol.h"

#include <gtest/gtest.h>

#include <numeric>

namespace fenwoll {
namespace {

// A `head` longer than `length` is cut, the rest stays zero.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> head, size_t length) {
    std::vector<uint8_t> v(length, 0);
    std::copy_n(head.begin(), std::min(head.size(), length), v.begin());
    return v;
}

TEST(Protocol, ReportsAreIdCommandPayloadThenZeros) {
    EXPECT_EQ(BuildReport(CmdEnterBoot, {}, 65), Bytes({0x01, 0xF8}, 65));
    EXPECT_EQ(BuildReport(CmdFinish, {}, 2), Bytes({0x01, 0x65}, 2));
    // 36 payload bytes plus the report ID and the command need 38, so 38 is the shortest report
    // that fits and 37 gives nothing.
    const uint8_t payload[36] = {0xAB};
    EXPECT_EQ(BuildReport(CmdBlock, payload, 38)->size(), 38u);
    // A command that does not fit the device's report is not sent at all.
    EXPECT_EQ(BuildReport(CmdBlock, payload, 37), std::nullopt);
    EXPECT_EQ(BuildReport(CmdFinish, {}, 1), std::nullopt);
    EXPECT_EQ(BuildReport(CmdFinish, {}, 0), std::nullopt);
}

TEST(Protocol, BlockReportByteForByte) {
    uint8_t block[32];
    std::iota(std::begin(block), std::end(block), uint8_t{0xE0});  // E0..FF, sum 0x1DF0
    // The checksum sums the data alone: the index bytes 0x12 and 0x34 would change 0x1DF0.
    const auto payload = BlockPayload(block, 0x1234);
    const auto report = *BuildReport(CmdBlock, payload, 65);
    std::vector<uint8_t> expected(65, 0);
    expected[0] = 0x01;
    expected[1] = 0x64;
    expected[2] = 0x12;
    expected[3] = 0x34;
    std::copy(std::begin(block), std::end(block), expected.begin() + 4);
    expected[36] = 0x1D;  // checksum high byte first
    expected[37] = 0xF0;
    EXPECT_EQ(report, expected);

    uint8_t full[32];
    std::fill(std::begin(full), std::end(full), uint8_t{0xFF});  // largest sum, 8160
    const auto p = BlockPayload(full, 0xFFFF);
    EXPECT_EQ(p[0], 0xFF);
    EXPECT_EQ(p[1], 0xFF);
    EXPECT_EQ(p[34], 0x1F);
    EXPECT_EQ(p[35], 0xE0);
}

// Both numbers round down: 63 blocks of 32 bytes are 2016 bytes, shown as 1KB, and 32767 of 32768
// is 99%.
TEST(Protocol, ProgressLine) {
    struct Case {
        uint32_t next, position, count;
        const char* text;
    } cases[] = {
        {32, 32, 100, "Zapisano: 1KB   (Postęp: 32%)"},
        {1, 1, 4, "Zapisano: 0KB   (Postęp: 25%)"},
        {63, 4, 4, "Zapisano: 1KB   (Postęp: 100%)"},
        {32767, 32767, 32768, "Zapisano: 1023KB   (Postęp: 99%)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressLine(c.next, c.position, c.count), QString::fromUtf8(c.text));
}

TEST(Protocol, ErrorTexts) {
    const char* texts[] = {"Przekroczony rozmiar pamięci", "Błąd sumy kontrolnej CRC", "Błąd nazwy",
                           "Niezgodna wersja sprzętowa", "Błąd wersji"};
    for (uint8_t code = 0; code < 5; ++code) EXPECT_EQ(ErrorText(code), QString::fromUtf8(texts[code]));
    EXPECT_EQ(ErrorText(5), std::nullopt);
    EXPECT_EQ(ErrorText(7), std::nullopt);
    EXPECT_EQ(ErrorText(255), std::nullopt);
}

}  // namespace
}  // namespace fenwoll
