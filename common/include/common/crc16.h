// CRC-16/MODBUS (polynomial 0x8005 reflected, start 0xFFFF, no final XOR).
//
// The checksum is a number; how its two bytes go into a frame or a file is
// said where they are stored: StoreLe (low-order byte first, as a Modbus RTU
// frame carries it) or StoreBe.
#pragma once

#include <cstdint>
#include <span>

#include "common/byte_order.h"

namespace crc16 {

// For the nine ASCII digits "123456789" this is 0x4B37.
uint16_t Modbus(std::span<const uint8_t> data);

inline void StoreLe(uint16_t value, uint8_t* out) { byte_order::StoreU16Le(value, out); }

inline void StoreBe(uint16_t value, uint8_t* out) { byte_order::StoreU16Be(value, out); }

inline uint16_t LoadLe(const uint8_t* in) { return byte_order::LoadU16Le(in); }
inline uint16_t LoadBe(const uint8_t* in) { return byte_order::LoadU16Be(in); }

}  // namespace crc16
