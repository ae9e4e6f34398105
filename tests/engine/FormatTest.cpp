/*
 * Pins down the text that the engine's formatter produces, mostly through tables of input and
 * expected output. Numbers are first reduced to a decimal of limited precision, seven significant
 * digits for float and fifteen for double, and then rounded half away from zero to the requested
 * decimals. The later tests cover how placeholders are parsed, including malformed ones, which
 * come out unchanged. The expected strings are exact, so any change in rounding or parsing shows
 * up here.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Format.h"

namespace engine {
namespace {

struct FloatCase {
    float value;
    const char* expected;
};

TEST(FormatTest, FloatGeneralKeepsSevenSignificantDigitsWithoutTrailingZeros) {
    // Seven digits hide float noise: 172.80002f prints as 172.8. Plain notation holds up to seven
    // integer digits and down to 0.0001; beyond that an exponent of at least two digits is used.
    // Negative zero loses its sign.
    const FloatCase cases[] = {
        {120.0000076f, "120"},
        {0.05f, "0.05"},
        {2.5f, "2.5"},
        {172.80002f, "172.8"},
        {0.4f, "0.4"},
        {-2.5f, "-2.5"},
        {-0.0f, "0"},
        {0.0f, "0"},
        {1233.0f, "1233"},
        {1234567.0f, "1234567"},
        // An exact tie at the seventh digit rounds away from zero (printf's "%.7g" gives 1234566).
        {1234566.5f, "1234567"},
        {12345678.0f, "1.234568e+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {1e-7f, "1e-07"},
        {-1e-7f, "-1e-07"},
        {FLT_MAX, "3.402823e+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    // The direct function and a bare placeholder must agree for each value.
    for (const FloatCase& c : cases) {
        EXPECT_EQ(FormatFloatGeneral(c.value), c.expected) << "value " << c.value;
        EXPECT_EQ(Format("{0}", c.value), c.expected) << "value " << c.value;
    }
}

struct FixedCase {
    float value;
    int decimals;
    const char* expected;
};

TEST(FormatTest, FixedRoundsTheSevenDigitDecimalHalfAwayFromZero) {
    // Rounding happens twice. 99.895f first becomes 99.89500 at seven digits, and that tie then
    // goes up to 99.90. A negative value that rounds to nothing, such as -0.001f with two
    // decimals, prints without a sign.
    const FixedCase cases[] = {
        // 99.895f is 99.89499664...: plain double rounding would give 99.89.
        {99.895f, 2, "99.90"},
        {99.995f, 2, "100.00"},
        {-1.005f, 2, "-1.01"},
        {0.0f, 2, "0.00"},
        {-0.001f, 2, "0.00"},
        {0.4f, 1, "0.4"},
        {0.4f, 3, "0.400"},
        {2.5f, 0, "3"},
        {-2.5f, 0, "-3"},
        {0.5f, 0, "1"},
        {0.05f, 1, "0.1"},
        // Rounding that carries past every kept digit.
        {0.0005f, 3, "0.001"},
        {0.0004f, 3, "0.000"},
        {9.9999f, 2, "10.00"},
        {1.23456789f, 6, "1.234568"},
        {1233.0f, 2, "1233.00"},
        {120.0000076f, 6, "120.000000"},
        {FLT_MAX, 0, "340282300000000000000000000000000000000"},
        {std::numeric_limits<float>::quiet_NaN(), 2, "NaN"},
        // Out-of-range decimals are clamped.
        {2.5f, -3, "3"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << "value " << c.value << " F" << c.decimals;
    }
    EXPECT_EQ(Format("{0:F2}", 99.895f), "99.90");
    EXPECT_EQ(Format("{0:F0}", 2.5f), "3");
    EXPECT_EQ(Format("{0:F6}", 1.23456789f), "1.234568");
    EXPECT_EQ(Format("{0:f1}", 0.05f), "0.1");
}

TEST(FormatTest, IntegersAndZeroPadding) {
    struct Case {
        const char* pattern;
        int value;
        const char* expected;
    };
    // Zeros in the pattern give a minimum digit count, and the sign is not part of it: -5 with 00
    // gives -05. Longer numbers are not cut, and F formats accept integers too.
    const Case cases[] = {
        {"{0}", 1233, "1233"},       {"{0}", -1233, "-1233"},
        {"{0}", 1234567, "1234567"}, {"{0}", INT_MIN, "-2147483648"},
        {"{0:00}", 5, "05"},         {"{0:00}", -5, "-05"},
        {"{0:00}", 0, "00"},         {"{0:00}", 123, "123"},
        {"{0:000}", 7, "007"},       {"{0:0}", 7, "7"},
        {"{0:0}", -7, "-7"},         {"{0:F2}", 0, "0.00"},
        {"{0:F2}", -3, "-3.00"},     {"{0:F0}", 12, "12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.pattern, c.value), c.expected) << c.pattern << " with " << c.value;
    }
    // The extremes of the 64-bit types must not pass through a narrower or signed type on the way
    // to text.
    EXPECT_EQ(Format("{0}", std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(Format("{0}", std::numeric_limits<unsigned long long>::max()), "18446744073709551615");
    EXPECT_EQ(Format("{0}", std::size_t{42}), "42");
}

TEST(FormatTest, FloatsInIntegerFormatsRoundHalfAwayFromZero) {
    EXPECT_EQ(Format("{0:00}", 2.5f), "03");
    EXPECT_EQ(Format("{0:00}", -2.5f), "-03");
    EXPECT_EQ(Format("{0:00}", 4.4f), "04");
    // The value rounds to zero, so its minus sign is dropped as well.
    EXPECT_EQ(Format("{0:00}", -0.4f), "00");
    EXPECT_EQ(Format("{0:0}", 59.5f), "60");
    // Lies beyond the range of a 32-bit int, so the rounded value must not be squeezed through
    // one.
    EXPECT_EQ(Format("{0:0}", 1e10f), "10000000000");
    EXPECT_EQ(Format("{0:00}", std::numeric_limits<float>::infinity()), "Infinity");
}

TEST(FormatTest, DoublesUseFifteenSignificantDigits) {
    EXPECT_EQ(Format("{0}", 0.1), "0.1");
    EXPECT_EQ(Format("{0}", 1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(Format("{0}", 120.0000076), "120.0000076");
    // The stored double is slightly below the tie, but at fifteen digits it reads 2.67500000000000
    // and so rounds up.
    EXPECT_EQ(Format("{0:F2}", 2.675), "2.68");  // 2.67499999999999982236431605997495353221893310546875
    EXPECT_EQ(Format("{0}", 1e300), "1e+300");
    EXPECT_EQ(Format("{0}", std::numeric_limits<double>::denorm_min()), "4.94065645841247e-324");
}

TEST(FormatTest, TextBoolsAndArgumentOrder) {
    const std::string owned = "sword";
    const std::string_view view = "shield";
    EXPECT_EQ(Format("{0} and {1}", "bow", owned), "bow and sword");
    EXPECT_EQ(Format("{1}, {0}, {1}", view, owned), "sword, shield, sword");
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    // A null C string formats as empty text.
    EXPECT_EQ(Format("[{0}]", static_cast<const char*>(nullptr)), "[]");
    // Number formats have no effect on text arguments.
    EXPECT_EQ(Format("{0:F2}|{0:00}", "text"), "text|text");
    // Arguments are inserted as they are: braces in them are not read again.
    EXPECT_EQ(Format("{0}{1}", "{1}", "x"), "{1}x");
    // 99.95f is 99.95000 at seven digits, a tie at one decimal that carries to 100.0.
    EXPECT_EQ(Format("Wave {0}: {1:00}:{2:00} left, {3:F1}%", 3, 1, 5, 99.95f), "Wave 3: 01:05 left, 100.0%");
}

TEST(FormatTest, BracesAndMalformedPlaceholdersStayAsWritten) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // Doubled braces yield one literal brace. In the nested row, the outer placeholder is broken
    // by the inner brace, so its start is copied as text, the inner {0} becomes 7 and the last
    // brace stays. F21 is left as written here, whereas FormatFixed clamps a negative count. An
    // empty format after the colon acts like none.
    const Case cases[] = {
        {"{{0}}", "{0}"},
        {"{{{0}}}", "{7}"},
        {"a}}b{{c", "a}b{c"},
        {"{1}", "{1}"},
        {"{0}{1}", "7{1}"},
        {"{0", "{0"},
        {"{", "{"},
        {"}", "}"},
        {"x}y", "x}y"},
        {"{}", "{}"},
        {"{x}", "{x}"},
        {"{-1}", "{-1}"},
        {"{ 0}", "{ 0}"},
        {"{0 }", "{0 }"},
        {"{0:F2", "{0:F2"},
        {"{0:X}", "{0:X}"},
        {"{0:F21}", "{0:F21}"},
        {"{0:F}", "{0:F}"},
        {"{0:0{0}}", "{0:07}"},
        {"{99999999999}", "{99999999999}"},
        {"{0:}", "7"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.pattern, 7), c.expected) << c.pattern;
    }
    // With no arguments at all, the index is out of range and the placeholder stays.
    EXPECT_EQ(Format("no arguments {0}"), "no arguments {0}");
}

}  // namespace
}  // namespace engine
