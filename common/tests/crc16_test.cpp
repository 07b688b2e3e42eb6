/*
 * Checks the CRC against known results and then stores each result in both byte orders and loads
 * it back. The expected numbers pin the algorithm, while the store and load checks hold for
 * whatever CRC was computed.
 */
#include "common/crc16.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Crc16, ModbusCheckValuesAndByteOrders) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        uint16_t crc;
    };
    const Case cases[] = {
        {"check string", Bytes("123456789"), 0x4B37},
        {"Modbus read request", {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}, 0xCDC5},  // sent as C5 CD
        {"nothing", {}, 0xFFFF},
        {"one zero byte", {0x00}, 0x40BF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint16_t crc = crc16::Modbus(c.data);
        EXPECT_EQ(crc, c.crc);
        uint8_t le[2], be[2];
        crc16::StoreLe(crc, le);
        crc16::StoreBe(crc, be);
        // For 0x4B37 the little-endian pair is 37 4B and the big-endian pair 4B 37. Only the first
        // byte of each is compared directly; the second is covered by loading the pair back.
        EXPECT_EQ(le[0], crc & 0xFF);
        EXPECT_EQ(be[0], crc >> 8);
        EXPECT_EQ(crc16::LoadLe(le), crc);
        EXPECT_EQ(crc16::LoadBe(be), crc);
    }
}

}  // namespace
