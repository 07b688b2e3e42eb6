/*
 * Enciphers 8-byte blocks with XTEA: bytes are loaded as two little-endian words, mixed, and
 * stored back the same way.
 */
#include "builder/xtea.h"

#include "common/byte_order.h"

namespace fenwoll {

using byte_order::LoadU32Le;
using byte_order::StoreU32Le;

void XteaEncipherWords(unsigned cycles, uint32_t v[2], const XteaKey& key) {
    constexpr uint32_t kDelta = 0x9E3779B9u;
    uint32_t v0 = v[0];
    uint32_t v1 = v[1];
    uint32_t sum = 0;
    for (unsigned i = 0; i < cycles; ++i) {
        // The order is fixed: this half uses the sum before delta is added, the other half the sum
        // after it, and the second also needs the new v0.
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
        sum += kDelta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }
    v[0] = v0;
    v[1] = v1;
}

void XteaEncipher(unsigned cycles, uint8_t block[8], const XteaKey& key) {
    uint32_t v[2] = {LoadU32Le(block), LoadU32Le(block + 4)};
    XteaEncipherWords(cycles, v, key);
    StoreU32Le(v[0], block);
    StoreU32Le(v[1], block + 4);
}

std::optional<XteaKey> KeyFromText(std::string_view keyBytes) {
    // Bytes after the sixteenth are ignored.
    if (keyBytes.size() < 16) return std::nullopt;
    const auto* p = reinterpret_cast<const uint8_t*>(keyBytes.data());
    return XteaKey{LoadU32Le(p), LoadU32Le(p + 4), LoadU32Le(p + 8), LoadU32Le(p + 12)};
}

}  // namespace fenwoll
