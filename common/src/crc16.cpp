#include "common/crc16.h"

#include <array>

namespace crc16 {
namespace {

// The CRC of every byte value, one table step per input byte.
constexpr std::array<uint16_t, 256> MakeTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        table[i] = static_cast<uint16_t>(crc);
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();

}  // namespace

uint16_t Modbus(std::span<const uint8_t> data) {
    uint16_t crc = 0xFFFF;
    for (uint8_t b : data) crc = static_cast<uint16_t>(crc >> 8 ^ kTable[(crc ^ b) & 0xFF]);
    return crc;
}

}  // namespace crc16
