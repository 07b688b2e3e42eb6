// The 1,024-byte information page in front of a firmware image.
//
// offset  size  field
//   0      4    magic D1 C2 B3 A4
//   4      4    firmware length (padded firmware after the page), little-endian
//   8      2    CRC-16/MODBUS of the firmware, low-order byte first
//  10      4    version, IEEE single, big-endian
//  14      1    name length 0..32, then the name at 15 (32 bytes)
//  48      1    processor number
//  49      1    info length 0..32, then the info text at 50 (32 bytes)
// 100      3    year - 1900, month, day of the build
// Every byte no field covers, and every text byte beyond its length, is 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fenwoll {

inline constexpr size_t kInfoPageSize = 1024;
inline constexpr size_t kInfoTextMax = 32;

struct InfoPageFields {
    uint32_t firmwareLength = 0;
    uint16_t crc = 0;  // CRC-16/MODBUS of the firmware (crc16::Modbus)
    float version = 0;
    std::string name;  // 8-bit text (code page 1250); cut to 32 bytes
    uint8_t processorNumber = 0;
    std::string info;  // 8-bit text; cut to 32 bytes
    int year = 1900;
    int month = 1;
    int day = 1;
};

// Writes the whole page (all 1,024 bytes) at page.
void WriteInfoPage(uint8_t* page, const InfoPageFields& fields);

// Bits 5-7 the page size in KB, bits 0-4 the flash size in 64 KB units:
// 2,048-byte pages and 256 KB give 68.
uint8_t ProcessorNumber(unsigned pageSize, unsigned flashKb);

// The version as typed: a decimal number with "," or "." as separator
// (optional sign, no exponent), surrounding blanks ignored.
std::optional<float> ParseVersionText(std::string_view text);

}  // namespace fenwoll
