// Byte orders of the controller protocol, on the shared codec. Every value
// is stored and read byte by byte, so any address will do.
#pragma once

#include <cstdint>

#include "common/byte_order.h"

namespace tqv::proto {

// Little-endian 32-bit store: out[0] is the least significant byte.
inline void PutU32(uint32_t value, uint8_t* out) { byte_order::StoreU32Le(value, out); }

// An IEEE 754 single, little-endian: 1.0 is 00 00 80 3F.
inline void PutF32(float value, uint8_t* out) { byte_order::StoreF32Le(value, out); }

inline uint32_t GetU32(const uint8_t* in) { return byte_order::LoadU32Le(in); }

inline int32_t GetI32(const uint8_t* in) { return static_cast<int32_t>(GetU32(in)); }

inline float GetF32(const uint8_t* in) { return byte_order::LoadF32Le(in); }

// The program transfer's 16-bit numbers travel high byte first: 300 is 01 2C.
inline void PutU16BE(uint16_t value, uint8_t* out) { byte_order::StoreU16Be(value, out); }

inline uint16_t GetU16BE(const uint8_t* in) { return byte_order::LoadU16Be(in); }

// A user-register value: two 16-bit Modbus registers, the low word first,
// each word high byte first. With b0 the least significant byte the pattern
// travels as b1 b0 b3 b2, so the float 1.0 is 00 00 3F 80.
inline void PutRegister(uint32_t pattern, uint8_t* out) {
    byte_order::StoreU16Be(static_cast<uint16_t>(pattern), out);
    byte_order::StoreU16Be(static_cast<uint16_t>(pattern >> 16), out + 2);
}

inline uint32_t GetRegister(const uint8_t* in) {
    return uint32_t{byte_order::LoadU16Be(in)} | uint32_t{byte_order::LoadU16Be(in + 2)} << 16;
}

}  // namespace tqv::proto
