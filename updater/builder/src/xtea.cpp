#include "builder/xtea.h"

namespace fenwoll {
namespace {

uint32_t LoadLe(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void StoreLe(uint32_t v, uint8_t* p) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

void XteaEncipherWords(unsigned cycles, uint32_t v[2], const XteaKey& key) {
    constexpr uint32_t kDelta = 0x9E3779B9u;
    uint32_t v0 = v[0];
    uint32_t v1 = v[1];
    uint32_t sum = 0;
    for (unsigned i = 0; i < cycles; ++i) {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
        sum += kDelta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }
    v[0] = v0;
    v[1] = v1;
}

void XteaEncipher(unsigned cycles, uint8_t block[8], const XteaKey& key) {
    uint32_t v[2] = {LoadLe(block), LoadLe(block + 4)};
    XteaEncipherWords(cycles, v, key);
    StoreLe(v[0], block);
    StoreLe(v[1], block + 4);
}

std::optional<XteaKey> KeyFromText(std::string_view keyBytes) {
    if (keyBytes.size() < 16) return std::nullopt;
    const auto* p = reinterpret_cast<const uint8_t*>(keyBytes.data());
    return XteaKey{LoadLe(p), LoadLe(p + 4), LoadLe(p + 8), LoadLe(p + 12)};
}

}  // namespace fenwoll
