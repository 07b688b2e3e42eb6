// Byte orders: 16- and 32-bit values stored into and loaded from bytes,
// low-order byte first (Le) or high-order byte first (Be). Every value goes
// byte by byte, so any address will do and the host's own order never shows.
// Floats are IEEE 754 singles carried as their 32-bit pattern.
#pragma once

#include <bit>
#include <cstdint>

namespace byte_order {

constexpr uint16_t LoadU16Le(const uint8_t* in) { return static_cast<uint16_t>(in[0] | in[1] << 8); }

constexpr uint16_t LoadU16Be(const uint8_t* in) { return static_cast<uint16_t>(in[0] << 8 | in[1]); }

constexpr uint32_t LoadU32Le(const uint8_t* in) {
    return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

constexpr uint32_t LoadU32Be(const uint8_t* in) {
    return uint32_t{in[0]} << 24 | uint32_t{in[1]} << 16 | uint32_t{in[2]} << 8 | uint32_t{in[3]};
}

constexpr void StoreU16Le(uint16_t value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

constexpr void StoreU16Be(uint16_t value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}

constexpr void StoreU32Le(uint32_t value, uint8_t* out) {
    StoreU16Le(static_cast<uint16_t>(value), out);
    StoreU16Le(static_cast<uint16_t>(value >> 16), out + 2);
}

constexpr void StoreU32Be(uint32_t value, uint8_t* out) {
    StoreU16Be(static_cast<uint16_t>(value >> 16), out);
    StoreU16Be(static_cast<uint16_t>(value), out + 2);
}

constexpr float LoadF32Le(const uint8_t* in) { return std::bit_cast<float>(LoadU32Le(in)); }
constexpr float LoadF32Be(const uint8_t* in) { return std::bit_cast<float>(LoadU32Be(in)); }
constexpr void StoreF32Le(float value, uint8_t* out) { StoreU32Le(std::bit_cast<uint32_t>(value), out); }
constexpr void StoreF32Be(float value, uint8_t* out) { StoreU32Be(std::bit_cast<uint32_t>(value), out); }

}  // namespace byte_order
