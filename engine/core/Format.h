#pragma once
// Text formatting with numbered placeholders: "{0}", "{1:00}", "{0:F2}", "{0:0}".
//
//   {N}      an integer as plain digits; a float with at most 7 significant digits (a double with
//            at most 15), trailing zeros dropped, "." as the decimal point, e.g. 2.5 -> "2.5",
//            120.0000076 -> "120", 1e-7 -> "1e-07"; text as it is; a bool as "True" or "False".
//   {N:00}   an integer with at least as many digits as there are zeros, e.g. {0:00}: 5 -> "05",
//            -5 -> "-05", 123 -> "123". A float is rounded half away from zero first.
//   {N:F2}   a fixed number of decimals (F0 to F20). A float is first taken to 7 significant
//            digits (a double to 15) and that decimal is rounded half away from zero, so that
//            99.895f gives "99.90". An integer gets zero decimals added.
//   {{ }}    literal braces.
// A result that rounds to zero never carries a minus sign. Text and bools ignore the format after
// the colon. A placeholder whose index has no argument, with an unknown format, or any malformed
// piece of the pattern is left in the result as it stands.

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The integer types Format accepts (characters and bools are not numbers here).
template <typename T>
concept FormatInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// One argument of Format; made implicitly from the supported types.
class FormatArg {
public:
    enum class Kind { Integer, Float, Double, Text, Bool };

    template <FormatInteger T>
    FormatArg(T value) : _kind(Kind::Integer) {
        if constexpr (std::signed_integral<T>) {
            _negative = value < 0;
            // Magnitude computed in unsigned arithmetic so that the most negative value is safe.
            _magnitude = _negative ? 0ull - static_cast<unsigned long long>(value)
                                   : static_cast<unsigned long long>(value);
        } else {
            _magnitude = value;
        }
    }
    // A single character is not accepted: pass it as text.
    FormatArg(char) = delete;
    FormatArg(bool value) : _kind(Kind::Bool), _bool(value) {}
    FormatArg(float value) : _kind(Kind::Float), _double(value) {}
    FormatArg(double value) : _kind(Kind::Double), _double(value) {}
    FormatArg(const char* text)
        : _kind(Kind::Text), _text(text ? std::string_view(text) : std::string_view()) {}
    FormatArg(std::string_view text) : _kind(Kind::Text), _text(text) {}
    FormatArg(const std::string& text) : _kind(Kind::Text), _text(text) {}

    Kind GetKind() const { return _kind; }
    bool Negative() const { return _negative; }
    unsigned long long Magnitude() const { return _magnitude; }
    // The value of a Float (exactly, widened) or a Double.
    double Number() const { return _double; }
    std::string_view Text() const { return _text; }
    bool BoolValue() const { return _bool; }

private:
    Kind _kind;
    bool _negative = false;
    unsigned long long _magnitude = 0;
    double _double = 0.0;
    std::string_view _text;
    bool _bool = false;
};

// Formats with a list of arguments (Format below builds the list).
std::string FormatList(std::string_view pattern, const FormatArg* args, std::size_t count);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(pattern, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(pattern, list, sizeof...(Args));
    }
}

// The "{N}" form of a float: 7 significant digits, trailing zeros dropped.
std::string FormatFloatGeneral(float value);
// The "{N:F<decimals>}" form of a float; decimals is clamped to [0, 20].
std::string FormatFixed(float value, int decimals);

}  // namespace engine
