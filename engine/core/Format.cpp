/*
 * Expands numbered placeholders in a pattern and turns numbers into text with decimal rounding
 * done on digit strings, not in binary arithmetic. FormatList walks the pattern once,
 * ReadPlaceholder parses an index and a format, and FormatOne picks the layout by the argument's
 * kind. Floats and doubles become a Decimal holding their exact digits, are cut to 7 or 15
 * significant digits, may be rounded again to the decimals asked for, and only then become text.
 * The sign goes on last, after rounding and padding. No state is kept between calls.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// The two digit limits also set the exponent at which GeneralNumber switches to scientific form.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
// ParseSpec rejects a larger count, while FormatFixed clamps to it.
constexpr int kMaxDecimals = 20;

// Enough printf precision to print every float, or every double, exactly (a float needs at most
// 112 significant digits, a double at most 767).
constexpr int kFloatExactPrecision = 120;
constexpr int kDoubleExactPrecision = 770;

// A finite decimal: 0.<digits> x 10^point, digits without leading or trailing zeros
// (no digits at all is zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    // May be negative or exceed the digit count: 0.05 is "5" with point -1, 120 is "12" with point
    // 3.
    int point = 0;
};

void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The exact decimal value of a finite double.
Decimal ExactDecimal(double value, int precision) {
    Decimal d;
    std::vector<char> buffer(static_cast<std::size_t>(precision) + 32);
    const int written = std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, value);
    // A failed or cut-off print yields zero rather than partial digits.
    if (written <= 0 || static_cast<std::size_t>(written) >= buffer.size()) return d;
    const char* p = buffer.data();
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    while (*p != '\0' && *p != 'e') {
        // Only digits are taken, so the decimal separator is skipped whatever character the C
        // locale uses.
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
        ++p;
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // printf puts one digit before the separator and Decimal puts none, hence the extra 1: 1.2e+02
    // becomes 0.12 x 10^3.
    d.point = exponent + 1;
    // Leading zeros appear only for zero itself.
    std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.point = 0;
        return d;
    }
    StripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the digits dropped.
void RoundAt(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The value is then less than a tenth of the last place kept, too small to round up, so it
    // becomes zero.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // The digits are exact or already rounded as intended, so the first dropped one alone decides.
    // With keep 0 this is the leading digit: 0.6 to no decimals gives "1".
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            // Every kept digit was 9, or none was kept, so the number gains a place. 9.995f to two
            // decimals has digits "9995" and keep 3: "999" turns to "000", then "1000" with point
            // 2, which prints as "10.00".
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    StripTrailingZeros(d);
}

// A float or double taken to its significant digits (7 or 15), rounded half away from zero.
Decimal Significant(double value, bool isFloat) {
    Decimal d = ExactDecimal(value, isFloat ? kFloatExactPrecision : kDoubleExactPrecision);
    RoundAt(d, isFloat ? kFloatDigits : kDoubleDigits);
    return d;
}

// The digits of d with exactly `decimals` decimals (d is already rounded), without a sign.
std::string FixedBody(const Decimal& d, int decimals) {
    std::string out;
    if (d.point <= 0) {
        out.push_back('0');
    } else {
        // Places beyond the stored digits are zeros that were stripped earlier, such as the last
        // one in 120.
        for (int i = 0; i < d.point; ++i) {
            out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)]
                                                                : '0');
        }
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) {
            // A negative index stands for a zero between the decimal point and the first digit:
            // 0.05 has point -1, so index -1 gives '0' and index 0 gives '5'.
            const int index = d.point + i;
            const bool inside = index >= 0 && index < static_cast<int>(d.digits.size());
            out.push_back(inside ? d.digits[static_cast<std::size_t>(index)] : '0');
        }
    }
    return out;
}

std::string WithSign(const Decimal& d, std::string body) {
    // A value that rounded to zero shows no sign.
    if (d.negative && !d.digits.empty()) body.insert(body.begin(), '-');
    return body;
}

std::string NonFinite(double value) {
    // NaN must be tested first, since it compares false with 0 and would come out as "Infinity".
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string GeneralNumber(double value, bool isFloat) {
    if (!std::isfinite(value)) return NonFinite(value);
    const Decimal d = Significant(value, isFloat);
    if (d.digits.empty()) return "0";
    // Taken after rounding, so a carry counts: the double 999999999999999.9 rounds up to exponent
    // 15 and prints as "1e+15".
    const int exponent = d.point - 1;
    const int precision = isFloat ? kFloatDigits : kDoubleDigits;
    if (exponent < -4 || exponent >= precision) {
        std::string body(1, d.digits[0]);
        if (d.digits.size() > 1) body += "." + d.digits.substr(1);
        body += exponent < 0 ? "e-" : "e+";
        const std::string power = std::to_string(std::abs(exponent));
        if (power.size() < 2) body.push_back('0');
        body += power;
        return WithSign(d, body);
    }
    // Just enough decimals to show every digit: 2.5 has two digits and point 1, so one decimal;
    // 120 would give -1, raised to 0.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    return WithSign(d, FixedBody(d, decimals));
}

std::string FixedNumber(double value, bool isFloat, int decimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    Decimal d = Significant(value, isFloat);
    // The second rounding works on the shortened digits, not on the exact value. Since d.point
    // digits stand before the decimal point, adding decimals gives the number to keep.
    RoundAt(d, d.point + decimals);
    return WithSign(d, FixedBody(d, decimals));
}

std::string PadLeft(std::string digits, std::size_t width) {
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

enum class Style { General, ZeroPad, Fixed };

struct Spec {
    Style style = Style::General;
    int width = 0;     // ZeroPad: the least number of digits
    int decimals = 0;  // Fixed
};

bool ParseSpec(std::string_view text, Spec& spec) {
    // Must come before the all-zeros test, which an empty text would also pass. "{0:}" ends up
    // here too and acts like "{0}".
    if (text.empty()) {
        spec.style = Style::General;
        return true;
    }
    if (text.find_first_not_of('0') == std::string_view::npos) {
        spec.style = Style::ZeroPad;
        spec.width = static_cast<int>(text.size());
        return true;
    }
    // One or two digits must follow the letter, so a bare "F" is rejected.
    if ((text[0] == 'F' || text[0] == 'f') && text.size() >= 2 && text.size() <= 3) {
        int decimals = 0;
        for (char c : text.substr(1)) {
            if (c < '0' || c > '9') return false;
            decimals = decimals * 10 + (c - '0');
        }
        if (decimals > kMaxDecimals) return false;
        spec.style = Style::Fixed;
        spec.decimals = decimals;
        return true;
    }
    return false;
}

std::string FormatOne(const FormatArg& arg, const Spec& spec) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Text:
            return std::string(arg.Text());
        case FormatArg::Kind::Bool:
            return arg.BoolValue() ? "True" : "False";
        case FormatArg::Kind::Integer: {
            std::string digits = std::to_string(arg.Magnitude());
            if (spec.style == Style::ZeroPad)
                digits = PadLeft(std::move(digits), static_cast<std::size_t>(spec.width));
            if (spec.style == Style::Fixed && spec.decimals > 0) {
                digits += '.';
                digits.append(static_cast<std::size_t>(spec.decimals), '0');
            }
            // The sign is added after padding, so it doesn't count towards the width.
            if (arg.Negative() && arg.Magnitude() != 0) digits.insert(digits.begin(), '-');
            return digits;
        }
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double: {
            const bool isFloat = arg.GetKind() == FormatArg::Kind::Float;
            const double value = arg.Number();
            if (spec.style == Style::Fixed) return FixedNumber(value, isFloat, spec.decimals);
            if (spec.style == Style::ZeroPad) {
                if (!std::isfinite(value)) return NonFinite(value);
                Decimal d = Significant(value, isFloat);
                // Keeps just the whole part: -2.5 has digits "25" and point 1, becomes "3", and
                // with two zeros prints as "-03".
                RoundAt(d, d.point);
                return WithSign(d, PadLeft(FixedBody(d, 0), static_cast<std::size_t>(spec.width)));
            }
            return GeneralNumber(value, isFloat);
        }
    }
    return {};
}

// Reads a placeholder that starts at pattern[start] == '{'. On success returns true and sets
// `end` to the index just past its closing brace.
bool ReadPlaceholder(std::string_view pattern, std::size_t start, const FormatArg* args, std::size_t count,
                     std::string& out, std::size_t& end) {
    std::size_t i = start + 1;
    std::size_t index = 0;
    std::size_t indexDigits = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
        // Nine digits at most keep the index from overflowing, even in 32 bits.
        if (++indexDigits > 9) return false;
        index = index * 10 + static_cast<std::size_t>(pattern[i] - '0');
        ++i;
    }
    if (indexDigits == 0 || i >= pattern.size()) return false;
    std::string_view specText;
    if (pattern[i] == ':') {
        const std::size_t specStart = ++i;
        while (i < pattern.size() && pattern[i] != '}' && pattern[i] != '{') ++i;
        // Stopping at '{' lets a later placeholder still be filled: in "{0:{1}" the first brace
        // stays as text and {1} is read on its own.
        if (i >= pattern.size() || pattern[i] != '}') return false;
        specText = pattern.substr(specStart, i - specStart);
    }
    if (pattern[i] != '}') return false;
    if (index >= count) return false;
    Spec spec;
    if (!ParseSpec(specText, spec)) return false;
    // Nothing is appended until every check has passed, so after a false return the caller can
    // copy the brace to an unchanged out.
    out += FormatOne(args[index], spec);
    end = i + 1;
    return true;
}

}  // namespace

std::string FormatList(std::string_view pattern, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" as text and
        // "{{{0}}}" with 5 gives "{5}".
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out.push_back('}');
            i += 2;
        } else if (c == '{') {
            std::size_t end = 0;
            if (ReadPlaceholder(pattern, i, args, count, out, end)) {
                // Scanning resumes in the pattern, so braces inside an argument's text are never
                // expanded.
                i = end;
            } else {
                // Not a placeholder we can fill: keep the brace and go on with the text after it.
                out.push_back('{');
                ++i;
            }
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

std::string FormatFloatGeneral(float value) {
    // The flag keeps the limit at 7 digits after widening; at 15, 0.1f would show as
    // 0.100000001490116.
    return GeneralNumber(static_cast<double>(value), true);
}

std::string FormatFixed(float value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxDecimals) decimals = kMaxDecimals;
    return FixedNumber(static_cast<double>(value), true, decimals);
}

}  // namespace engine
