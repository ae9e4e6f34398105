/*
 * Turns command-line arguments into an AppOptions and builds the aligned help text. One table of
 * value options serves both: the parser asks it which names take a value, and the usage prints its
 * rows. Parsing works on a copy that replaces the caller's options only once the whole line is
 * accepted. An option added to the table also needs its own branch in the parser, or its value
 * ends up as the scene.
 */
#include "engine/platform/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxSide = 16384;
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kHelpShort = "-h";

constexpr int kMaxSamples = 16;

// The defaults the help names, from where they are chosen.
std::string DefaultSize() {
    // Read from a default-constructed AppOptions, so the help follows the header's initialisers:
    // 1280 and 720 give "1280x720".
    const AppOptions defaults;
    return std::to_string(defaults.width) + "x" + std::to_string(defaults.height);
}
// Adding half a tenth of a million before the integer division rounds to the nearest tenth:
// 1,234,567 pixels would give 12 tenths, printed as "1.2".
std::string SamplesMeaning() {
    // In millions, to a tenth.
    const long tenths = (kMostSmoothedPixels + 50'000) / 100'000;
    return "samples per pixel for smooth edges, 0 to " + std::to_string(kMaxSamples) + " (0 or 1: none); by default " +
           std::to_string(kSmoothEdgeSamples) + " for a window of up to " + std::to_string(tenths / 10) + "." +
           std::to_string(tenths % 10) + " million pixels (" + DefaultSize() + "), none for a larger one";
}

// The options that take a value, in the order the usage lists them.
struct OptionInfo {
    std::string_view name;
    std::string_view value;
    std::string meaning;
};
const std::vector<OptionInfo>& ValueOptions() {
    // Built once, on the first call. The names and values are views of string literals and so stay
    // valid; the meanings are strings because some are put together at run time.
    static const std::vector<OptionInfo> options{
        {"--size", "WxH", "window size (default " + DefaultSize() + ")"},
        {"--frames", "N", "exit after N frames (automated runs; vsync off)"},
        {"--screenshot", "FILE", "write a PNG of the last frame (with --frames, or at exit)"},
        {"--seed", "N", "seed of the random source"},
        {"--data-dir", "DIR", "folder of the preference store and the analytics file"},
        {"--scene", "NAME", "start in this scene (development)"},
        {"--samples", "N", SamplesMeaning()},
    };
    return options;
}
constexpr std::string_view kHelpMeaning = "print this help and exit";

// The help options are not in the table, so the parser has to test for them before it asks this.
bool TakesValue(std::string_view name) {
    return std::ranges::any_of(ValueOptions(), [name](const OptionInfo& option) { return option.name == name; });
}
// The whole text must be the number: "12x" stops at the x and is refused, as are leading spaces
// and a plus sign. A minus sign is accepted for signed types only. A refused text may still have
// written out, as "12x" leaves 12 there.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}

// Splits at the first lower-case x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2"
// for the height and fails. The width may be written even when the height is refused.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxSide && h <= kMaxSide;
}

}  // namespace

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::string& error) {
    // Starts from the caller's values, so options that are not named keep them. When an option is
    // repeated, the last one wins.
    AppOptions parsed = options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == kHelp || name == kHelpShort) {
            parsed.help = true;
            // Leaves the loop, not the function, so what came before is still handed over:
            // "--frames 5 --help --bogus" succeeds with 5 frames and help set.
            break;
        }
        if (!TakesValue(name)) {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like: "--frames --help" fails on a bad
        // number instead of asking for help.
        const std::string& value = args[++i];
        if (name == "--size") {
            if (!ParseSize(value, parsed.width, parsed.height)) {
                error = "--size wants WIDTHxHEIGHT (1.." + std::to_string(kMaxSide) + "), not '" + value + "'";
                return false;
            }
        } else if (name == "--frames") {
            // 0 is refused here although it is the default; running until closed is asked for by
            // leaving the option out.
            if (!ParseNumber(value, parsed.frames) || parsed.frames < 1) {
                error = "--frames wants a whole number of at least 1, not '" + value + "'";
                return false;
            }
        } else if (name == "--samples") {
            if (!ParseNumber(value, parsed.multisamples) || parsed.multisamples < 0 ||
                parsed.multisamples > kMaxSamples) {
                error = "--samples wants a whole number from 0 to " + std::to_string(kMaxSamples) + ", not '" +
                        value + "'";
                return false;
            }
        } else if (name == "--seed") {
            if (!ParseNumber(value, parsed.seed)) {
                error = "--seed wants a whole number from 0 to " +
                        std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not '" + value + "'";
                return false;
            }
            // Tells an explicit "--seed 1" from the default seed, which is also 1.
            parsed.seedGiven = true;
        } else if (value.empty()) {
            // Only the text options get this far; the numeric ones above refuse an empty value
            // with their own message.
            error = "option " + name + " needs a value";
            return false;
        } else if (name == "--screenshot") {
            parsed.screenshot = value;
        } else if (name == "--data-dir") {
            parsed.dataDir = value;
        } else {
            // Only --scene is left here, since the table let no other name through.
            parsed.scene = value;
        }
    }
    options = parsed;
    return true;
}

bool ParseAppOptions(int argc, char** argv, AppOptions& options, std::string& error) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name. A null argument becomes an empty string, which the
    // parser refuses both as a name and as a value.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return ParseAppOptions(args, options, error);
}

std::string AppOptionsUsage(const std::vector<UsageLine>& extra) {
    std::vector<UsageLine> lines;
    for (const OptionInfo& option : ValueOptions())
        lines.push_back({std::string(option.name) + " " + std::string(option.value), option.meaning});
    lines.insert(lines.end(), extra.begin(), extra.end());
    lines.push_back({std::string(kHelpShort) + ", " + std::string(kHelp), std::string(kHelpMeaning)});
    std::size_t width = 0;
    // Measured after the extra options and the help line are in, so that they share the column.
    // With the engine's options alone the widest is "--screenshot FILE" with 17 characters, so
    // "--size WxH" with 10 is followed by 17 - 10 + 2 = 9 spaces.
    for (const UsageLine& line : lines) width = std::max(width, line.option.size());
    // Two spaces before each option, at least two between the widest one and its meaning.
    constexpr std::size_t kIndent = 2;
    constexpr std::size_t kGap = 2;
    std::string usage;
    for (const UsageLine& line : lines) {
        usage += std::string(kIndent, ' ') + line.option + std::string(width - line.option.size() + kGap, ' ');
        usage += line.meaning + "\n";
    }
    return usage;
}

}  // namespace engine
