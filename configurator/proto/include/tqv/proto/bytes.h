// Byte orders of the controller protocol. Every value is stored and read
// byte by byte, so any address will do.
#pragma once

#include <bit>
#include <cstdint>

namespace tqv::proto {

// Little-endian 32-bit store: out[0] is the least significant byte.
inline void PutU32(uint32_t value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

// An IEEE 754 single, little-endian: 1.0 is 00 00 80 3F.
inline void PutF32(float value, uint8_t* out) { PutU32(std::bit_cast<uint32_t>(value), out); }

inline uint32_t GetU32(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

inline int32_t GetI32(const uint8_t* in) { return static_cast<int32_t>(GetU32(in)); }

inline float GetF32(const uint8_t* in) { return std::bit_cast<float>(GetU32(in)); }

// The program transfer's 16-bit numbers travel high byte first: 300 is 01 2C.
inline void PutU16BE(uint16_t value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}

inline uint16_t GetU16BE(const uint8_t* in) { return static_cast<uint16_t>(in[0] << 8 | in[1]); }

// A user-register value: two 16-bit Modbus registers, the low word first,
// each word high byte first. With b0 the least significant byte the pattern
// travels as b1 b0 b3 b2, so the float 1.0 is 00 00 3F 80.
inline void PutRegister(uint32_t pattern, uint8_t* out) {
    out[0] = static_cast<uint8_t>(pattern >> 8);
    out[1] = static_cast<uint8_t>(pattern);
    out[2] = static_cast<uint8_t>(pattern >> 24);
    out[3] = static_cast<uint8_t>(pattern >> 16);
}

inline uint32_t GetRegister(const uint8_t* in) {
    return static_cast<uint32_t>(in[1]) | static_cast<uint32_t>(in[0]) << 8 | static_cast<uint32_t>(in[3]) << 16 |
           static_cast<uint32_t>(in[2]) << 24;
}

}  // namespace tqv::proto
