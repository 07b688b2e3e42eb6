// XTEA block cipher (Needham and Wheeler), encipher direction.
//
// Delta 0x9E3779B9, running sum from 0. An 8-byte block is two 32-bit halves,
// each little-endian; blocks are enciphered one by one without chaining.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fenwoll {

using XteaKey = std::array<uint32_t, 4>;

inline constexpr unsigned kXteaCycles = 32;

// Enciphers the two words v[0], v[1] in place.
void XteaEncipherWords(unsigned cycles, uint32_t v[2], const XteaKey& key);

// Enciphers one 8-byte block in place (halves little-endian).
void XteaEncipher(unsigned cycles, uint8_t block[8], const XteaKey& key);

// The key of a key text: its first 16 bytes, word i being bytes 4i..4i+3 read
// little-endian. The text is not parsed as numbers. nullopt when the text is
// shorter than 16 bytes.
std::optional<XteaKey> KeyFromText(std::string_view keyBytes);

}  // namespace fenwoll
