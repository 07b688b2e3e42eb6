#include "common/numtext.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace numtext {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits an optional leading sign off the text.
std::string_view TakeSign(std::string_view text, bool& negative) {
    negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

void DotToComma(std::string& text) {
    for (char& c : text) {
        if (c == '.') c = ',';
    }
}

std::optional<int32_t> ParseDecimalInt(std::string_view text) {
    bool negative = false;
    std::string_view digits = TakeSign(text, negative);
    if (digits.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<int32_t> ParseLibraryInt(std::string_view text) {
    bool negative = false;
    std::string_view body = TakeSign(text, negative);
    std::string_view hex;
    if (!body.empty() && body[0] == '$') {
        hex = body.substr(1);
    } else if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        hex = body.substr(2);
    } else {
        return ParseDecimalInt(text);
    }
    if (hex.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : hex) {
        const int v = HexValue(c);
        if (v < 0) return std::nullopt;
        value = (value << 4) | static_cast<uint64_t>(v);
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    auto u = static_cast<uint32_t>(value);
    if (negative) u = 0u - u;
    return static_cast<int32_t>(u);
}

std::optional<float> ParseCommaFloat(std::string_view text) {
    bool negative = false;
    std::string_view body = TakeSign(text, negative);
    std::string plain;  // digits with "." as separator, for from_chars
    plain.reserve(body.size() + 1);
    int digits = 0;
    bool seenComma = false;
    for (char c : body) {
        if (IsDigit(c)) {
            ++digits;
            plain.push_back(c);
        } else if (c == ',' && !seenComma) {
            seenComma = true;
            plain.push_back('.');
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    if (plain.front() == '.') plain.insert(plain.begin(), '0');

    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    float f = 0.0f;
    auto fr = std::from_chars(first, last, f, std::chars_format::fixed);
    if (fr.ec == std::errc() && fr.ptr == last) return negative ? -f : f;
    if (fr.ec != std::errc::result_out_of_range) return std::nullopt;

    // Out of float32 range: too large fails, too small rounds towards zero.
    double d = 0.0;
    auto dr = std::from_chars(first, last, d, std::chars_format::fixed);
    if (dr.ec == std::errc() && std::fabs(d) >= 1.0) return std::nullopt;
    if (dr.ec == std::errc::result_out_of_range) {
        // Either far above or far below double's range; the integer part decides.
        const std::string_view intPart(plain.data(), plain.find('.') == std::string::npos ? plain.size() : plain.find('.'));
        if (intPart.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
        d = 0.0;
    }
    f = static_cast<float>(d);
    return negative ? -f : f;
}

}  // namespace numtext
