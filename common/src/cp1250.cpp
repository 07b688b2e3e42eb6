/*
 * Converts text between a single-byte code page and UTF-8. A 256-entry table gives the code point
 * for a byte, and a hash map built from that table on first use serves the way back. ToUtf8
 * encodes what the table holds, while FromUtf8 decodes one sequence at a time and passes the code
 * point to FromUnicode. Neither direction reports failure: a code point without a byte becomes a
 * question mark.
 */
#include "common/cp1250.h"

#include <array>
#include <unordered_map>

namespace cp1250 {
namespace {

constexpr std::array<char16_t, 256> kToUnicode = {
#include "cp1250_table.inc"
};

const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
    static const std::unordered_map<char32_t, uint8_t> table = [] {
        std::unordered_map<char32_t, uint8_t> t;
        // emplace keeps the first entry, so if two bytes share a code point, the lower byte wins.
        for (int b = 0; b < 256; ++b) t.emplace(kToUnicode[b], static_cast<uint8_t>(b));
        return t;
    }();
    return table;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

char32_t ToUnicode(uint8_t byte) { return kToUnicode[byte]; }

uint8_t FromUnicode(char32_t cp) {
    // Code points below 0x80 map to themselves without consulting the table.
    if (cp < 0x80) return static_cast<uint8_t>(cp);
    const auto& rev = ReverseTable();
    auto it = rev.find(cp);
    return it == rev.end() ? static_cast<uint8_t>('?') : it->second;
}

std::string ToUtf8(std::string_view bytes) {
    std::string out;
    // Only a first guess: a code point from 0x800 up takes three bytes or more, and the string
    // then grows.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) AppendUtf8(out, kToUnicode[static_cast<uint8_t>(c)]);
    return out;
}

std::string FromUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<uint8_t>(s[i]);
        // Stays U+FFFD unless a whole sequence decodes, so a stray continuation byte or a broken
        // sequence goes through FromUnicode like any other code point.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            if (i + len > s.size()) {
                // A sequence cut off by the end of the text consumes one byte, and the loop tries
                // again at the next.
                len = 1;
            } else {
                // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths
                // 2, 3 and 4. E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
                char32_t v = b0 & (0xFF >> (len + 1));
                bool ok = true;
                for (size_t k = 1; k < len; ++k) {
                    const auto bk = static_cast<uint8_t>(s[i + k]);
                    if ((bk & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    v = (v << 6) | (bk & 0x3F);
                }
                if (ok)
                    cp = v;
                else
                    len = 1;
            }
        }
        out.push_back(static_cast<char>(FromUnicode(cp)));
        i += len;
    }
    return out;
}

}  // namespace cp1250
