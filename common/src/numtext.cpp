/*
 * Turns text into numbers without depending on the locale. The integer parsers strip a sign and
 * accumulate digits with a range check at each step. The float parsers first rebuild the text with
 * a point as separator, then give it to from_chars and sort out its range errors themselves: too
 * large fails, too small becomes zero. The whole text must be a number; blanks or trailing
 * characters give nullopt.
 */
#include "common/numtext.h"

#include <algorithm>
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
    // Refuses empty text and a lone sign.
    if (digits.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // The bound is one above the int32 maximum, so that the digits of -2147483648 pass before
        // the sign is applied. Testing after each digit also keeps a long text from overflowing
        // the int64.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// Accepts decimal, or hexadecimal after $ or 0x. Hexadecimal text is a 32-bit pattern: $FFFFFFFF
// gives -1, and -$10 gives -16.
std::optional<int32_t> ParseLibraryInt(std::string_view text) {
    bool negative = false;
    std::string_view body = TakeSign(text, negative);
    std::string_view hex;
    if (!body.empty() && body[0] == '$') {
        hex = body.substr(1);
    } else if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        hex = body.substr(2);
    } else {
        // Passes the original text, since body has already lost its sign.
        return ParseDecimalInt(text);
    }
    if (hex.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : hex) {
        const int v = HexValue(c);
        if (v < 0) return std::nullopt;
        value = (value << 4) | static_cast<uint64_t>(v);
        // Tested per digit, before further shifts could push high bits out of the 64-bit value.
        // Leading zeros don't count against the range.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    auto u = static_cast<uint32_t>(value);
    // Negates modulo 2^32, which is defined for every pattern, including 0x80000000.
    if (negative) u = 0u - u;
    return static_cast<int32_t>(u);
}

// Takes digits with at most one comma, and no exponent. Both ",5" and "5," are accepted, a comma
// alone is not.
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
    // The wider type tells the two cases apart: 1 followed by 39 zeros reads as 1e39 and fails
    // below, while a tiny fraction stays under 1 and is narrowed to float.
    auto dr = std::from_chars(first, last, d, std::chars_format::fixed);
    if (dr.ec == std::errc() && std::fabs(d) >= 1.0) return std::nullopt;
    if (dr.ec == std::errc::result_out_of_range) {
        // Either far above or far below double's range; the integer part decides.
        const std::string_view intPart(plain.data(),
                                       plain.find('.') == std::string::npos ? plain.size() : plain.find('.'));
        if (intPart.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
        d = 0.0;
    }
    f = static_cast<float>(d);
    return negative ? -f : f;
}

// Any one character of decimalSeparators may serve as the separator, but only once. A second one
// ends the mantissa, and the text then fails as having characters left over.
std::optional<double> ParseUserFloat(std::string_view text, std::string_view decimalSeparators) {
    bool negative = false;
    const std::string_view body = TakeSign(text, negative);
    std::string plain;  // the number with "." as separator, for from_chars
    plain.reserve(body.size() + 1);

    // The mantissa, and where its first non-zero digit stands: that tells a
    // value too large from one too small when from_chars finds it out of range.
    std::size_t i = 0;
    int digits = 0;
    bool point = false;
    bool nonZero = false;
    int64_t wholeDigits = 0;
    int64_t zerosAfterPoint = 0;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (IsDigit(c)) {
            ++digits;
            plain.push_back(c);
            if (!point) {
                // Leading zeros are skipped, so "007" counts one whole digit.
                if (nonZero || c != '0') ++wholeDigits;
            } else if (!nonZero && c == '0') {
                ++zerosAfterPoint;
            }
            nonZero |= c != '0';
        } else if (!point && decimalSeparators.find(c) != std::string_view::npos) {
            point = true;
            plain.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    // "123" gives 2 and "0.005" gives -3, from two zeros after the point. The value means nothing
    // when all digits are zero, hence the nonZero test where it is used.
    const int64_t lead = wholeDigits > 0 ? wholeDigits - 1 : -zerosAfterPoint - 1;  // power of ten

    // The exponent.
    int64_t exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        bool negativeExponent = false;
        const std::string_view rest = TakeSign(body.substr(i + 1), negativeExponent);
        std::size_t k = 0;
        while (k < rest.size() && IsDigit(rest[k])) {
            // The cap keeps a long run of exponent digits from overflowing, and is still far
            // outside double's range.
            exponent = std::min<int64_t>(exponent * 10 + (rest[k] - '0'), 1'000'000'000);
            ++k;
        }
        // An "e" must be followed by at least one digit, so "1e" and "1e+" fail.
        if (k == 0) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
        plain += 'e';
        plain += std::to_string(exponent);
        // rest is the tail of body, so this lands just past the exponent digits whether or not a
        // sign was taken.
        i = body.size() - rest.size() + k;
    }
    if (i != body.size()) return std::nullopt;

    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    double value = 0.0;
    const auto r = std::from_chars(first, last, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // "1e400" has lead 0 and sum 400, so it is too large. "0.001e-400" sums to -403 and
        // becomes zero, as does a zero mantissa with any exponent.
        if (nonZero && lead + exponent >= 0) return std::nullopt;
        value = 0.0;
    } else if (r.ec != std::errc() || r.ptr != last) {
        return std::nullopt;
    }
    // The sign is applied last, so "-0" gives negative zero.
    return negative ? -value : value;
}

}  // namespace numtext
