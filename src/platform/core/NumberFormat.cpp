/*
 * Converts floating-point numbers to text and back, keeping no state. Fixed and TwoDigits share
 * RoundDecimal, which prints surplus digits and then rounds the text itself; Float and Double
 * share Shortest, which takes the fewest digits that read back as the same value. The parsers
 * accept a text only if it is a number from start to end.
 */
#include "platform/core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Rounds the exact decimal expansion of `value` half away from zero.
std::string RoundDecimal(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const bool negative = std::signbit(value);
    char buf[400];
    // Every double has a finite expansion; 40 more digits than asked settle any midpoint.
    std::snprintf(buf, sizeof buf, "%.*f", decimals + 40, std::fabs(value));
    std::string digits(buf);
    const std::size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    std::string frac = digits.substr(dot + 1);
    // The first dropped digit decides alone: 2.5 with no decimals gives "3", while 1.005 with two
    // gives "1.00", because the stored double lies just below the midpoint.
    const bool up = frac[static_cast<std::size_t>(decimals)] >= '5';
    std::string kept = whole + frac.substr(0, static_cast<std::size_t>(decimals));
    // Carries through the digits with the point left out: 9.996 with two decimals keeps "999",
    // which turns to "000" and then "1000".
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    // Counted from the end because a carry may have added a whole digit: "1000" splits into "10"
    // and "00".
    const std::size_t wholeLen = kept.size() - static_cast<std::size_t>(decimals);
    std::string out = kept.substr(0, wholeLen);
    if (decimals > 0) out += "." + kept.substr(wholeLen);
    // A negative value that rounds to zero loses its sign: -0.04 with one decimal gives "0.0".
    bool allZero = out.find_first_not_of("0.") == std::string::npos;
    if (negative && !allZero) out.insert(out.begin(), '-');
    return out;
}

// Shortest round-trip digits, shown in plain decimal unless very large or small.
template <class T>
std::string Shortest(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const std::size_t e = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e + 1);
    // So 0.00001 stays plain, while 0.000001 gives "1E-06" and 1e15 gives "1E+15".
    if (exponent < -5 || exponent >= 15) {
        std::string mantissa = sci.substr(0, e);
        char expBuf[16];
        std::snprintf(expBuf, sizeof expBuf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return mantissa + expBuf;
    }
    res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

template <class T>
std::optional<T> Parse(std::string_view text) {
    T v{};
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not accept a leading plus sign.
    if (begin != end && *begin == '+') ++begin;
    auto res = std::from_chars(begin, end, v);
    // Empty text, a leading blank, trailing characters as in "12a" and values out of range all
    // give none.
    if (res.ec != std::errc() || res.ptr != end) return std::nullopt;
    return v;
}

}  // namespace

std::string NumberFormat::Fixed(double value, int decimals) { return RoundDecimal(value, decimals < 0 ? 0 : decimals); }

std::string NumberFormat::TwoDigits(double value) {
    std::string s = RoundDecimal(value, 0);
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    // The sign is set aside first so that the zero lands behind it: -7 gives "-07".
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return negative ? "-" + s : s;
}

std::string NumberFormat::Float(float value) { return Shortest(value); }
std::string NumberFormat::Double(double value) { return Shortest(value); }
std::optional<float> NumberFormat::ParseFloat(std::string_view text) { return Parse<float>(text); }
std::optional<double> NumberFormat::ParseDouble(std::string_view text) { return Parse<double>(text); }

}  // namespace engine
