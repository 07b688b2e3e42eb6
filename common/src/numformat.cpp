// The class library's float formats (described in the header).
#include "common/numformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace numformat {
namespace {

// The decimal digits of |value|: Digits holds significant digits (no leading
// zero unless the value is zero) and the value is 0.Digits x 10^Exponent.
struct Decimal {
    std::string Digits;
    int Exponent = 0;
    bool Negative = false;
    bool Zero() const { return Digits.find_first_not_of('0') == std::string::npos; }
};

// Sixty digits decide every rounding a float32 value or a double of ordinary
// size can ask for (ties are exact in binary and print as a 5 followed by
// zeros).
constexpr int kExactDigits = 60;

Decimal ToDecimal(double value) {
    Decimal d;
    d.Negative = std::signbit(value);
    char buf[kExactDigits + 16];
    std::snprintf(buf, sizeof buf, "%.*e", kExactDigits, std::fabs(value));
    // buf: "d.ddd...e+XX"
    const std::string text(buf);
    const auto e = text.find('e');
    d.Digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.Exponent = std::atoi(text.c_str() + e + 1) + 1;
    return d;
}

// Keeps the first n digits, rounding half away from zero; n may be 0 or
// negative (then the value rounds to 0 or to one unit at position n).
void RoundTo(Decimal& d, int n) {
    if (n < 0) {
        d.Digits = "0";
        return;
    }
    const bool up = static_cast<std::size_t>(n) < d.Digits.size() && d.Digits[n] >= '5';
    d.Digits.resize(n);
    if (up) {
        int i = n - 1;
        while (i >= 0 && d.Digits[i] == '9') d.Digits[i--] = '0';
        if (i >= 0) {
            ++d.Digits[i];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            d.Digits.pop_back();
            if (d.Digits.empty()) d.Digits = "1";
            ++d.Exponent;
        }
    }
    if (d.Digits.empty()) d.Digits = "0";
}

char DigitAt(const Decimal& d, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < d.Digits.size() ? d.Digits[i] : '0';
}

const char* NonFinite(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return nullptr;
}

// The digits before the separator with the thousands separator between
// every group of three, counted from the right.
std::string Grouped(const std::string& whole, std::string_view thousands) {
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i != 0 && (whole.size() - i) % 3 == 0) out += thousands;
        out += whole[i];
    }
    return out;
}

std::string Fixed(double value, int precision, int digits, const Separators& separators, bool group) {
    if (const char* s = NonFinite(value)) return s;
    if (precision < 1) precision = 1;
    if (digits < 0) digits = 0;
    Decimal d = ToDecimal(value);
    if (!d.Zero()) {
        RoundTo(d, std::min(precision, d.Exponent + digits));
        if (d.Exponent > precision && !d.Zero()) return FormatGeneral(value, precision, 0, separators);
    }
    std::string whole;
    if (d.Zero() || d.Exponent <= 0) {
        whole = "0";
    } else {
        for (int i = 0; i < d.Exponent; ++i) whole += DigitAt(d, i);
    }
    std::string out = d.Negative && !d.Zero() ? "-" : "";
    out += group ? Grouped(whole, separators.Thousands) : whole;
    if (digits > 0) {
        out += separators.Decimal;
        const int first = d.Zero() ? 0 : d.Exponent;
        for (int k = 0; k < digits; ++k) out += d.Zero() ? '0' : DigitAt(d, first + k);
    }
    return out;
}

}  // namespace

std::string FormatGeneral(double value, int precision, int digits, const Separators& separators) {
    if (const char* s = NonFinite(value)) return s;
    if (precision < 1) precision = 1;
    Decimal d = ToDecimal(value);
    if (d.Zero()) return "0";
    RoundTo(d, precision);
    while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();

    const std::string point(separators.Decimal);
    std::string out = d.Negative ? "-" : "";
    const int n = static_cast<int>(d.Digits.size());
    if (d.Exponent > precision || d.Exponent < -4) {
        out += d.Digits[0];
        if (n > 1) out += point + d.Digits.substr(1);
        const int exp = d.Exponent - 1;
        std::string e = std::to_string(std::abs(exp));
        while (static_cast<int>(e.size()) < digits) e.insert(e.begin(), '0');
        out += exp < 0 ? "E-" : "E";
        return out + e;
    }
    if (d.Exponent <= 0) {
        out += "0" + point + std::string(-d.Exponent, '0') + d.Digits;
        return out;
    }
    for (int i = 0; i < d.Exponent; ++i) out += DigitAt(d, i);
    if (n > d.Exponent) out += point + d.Digits.substr(d.Exponent);
    return out;
}

std::string FormatFixed(double value, int precision, int digits, const Separators& separators) {
    return Fixed(value, precision, digits, separators, false);
}

std::string FormatNumber(double value, int precision, int digits, const Separators& separators) {
    return Fixed(value, precision, digits, separators, true);
}

}  // namespace numformat
