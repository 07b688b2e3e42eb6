// Builds Intel HEX record lines for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_order.h"

namespace fenwoll::testing {

// The checksum is the two's complement of the sum of the other bytes, so a whole record adds up to
// 0 modulo 256. Type 0 at address 0 with data {1, 2} sums to 5, gets 0xFB and gives
// ":020000000102FB". The count field is one byte, so `data` must stay within 255 bytes.
inline std::string Record(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), 0, 0, type};
    byte_order::StoreU16Be(address, &bytes[1]);
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
    bytes.push_back(static_cast<uint8_t>(0x100 - sum));
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string line = ":";
    for (uint8_t b : bytes) {
        line += kDigits[b >> 4];
        line += kDigits[b & 15];
    }
    return line + "\n";
}

inline std::string EndRecord() { return ":00000001FF\n"; }

// The value becomes the upper 16 bits of the addresses that follow: after Linear(0x0800) a record
// at 0x0010 lies at 0x08000010.
inline std::string Linear(uint16_t upper) {
    std::vector<uint8_t> data(2);
    byte_order::StoreU16Be(upper, data.data());
    return Record(0x04, 0, data);
}

// A HEX text of `size` bytes from address 0 (byte i = i * 7 + 3), 32 per record.
inline std::string HexOfSize(size_t size) {
    std::string text;
    uint16_t upper = 0;
    for (size_t at = 0; at < size; at += 32) {
        // A record holds only 16 address bits, so each new 64 KiB block needs its upper half
        // first. The first such line comes at 65536, and since 32 divides 65536 no record crosses
        // the border.
        if ((at >> 16) != upper) {
            upper = static_cast<uint16_t>(at >> 16);
            text += Linear(upper);
        }
        std::vector<uint8_t> data;
        for (size_t i = at; i < size && i < at + 32; ++i) data.push_back(static_cast<uint8_t>(i * 7 + 3));
        text += Record(0x00, static_cast<uint16_t>(at), data);
    }
    return text + EndRecord();
}

}  // namespace fenwoll::testing
