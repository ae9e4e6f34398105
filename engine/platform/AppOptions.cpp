#include "engine/platform/AppOptions.h"

#include <charconv>
#include <limits>

namespace engine {

namespace {

constexpr int kMaxSide = 16384;
constexpr int kMaxSamples = 16;

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxSide && h <= kMaxSide;
}

}  // namespace

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::string& error) {
    AppOptions parsed = options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        const bool known = name == "--size" || name == "--frames" || name == "--screenshot" || name == "--seed" ||
                           name == "--data-dir" || name == "--scene" || name == "--samples";
        if (!known) {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (name == "--size") {
            if (!ParseSize(value, parsed.width, parsed.height)) {
                error = "--size wants WIDTHxHEIGHT (1.." + std::to_string(kMaxSide) + "), not '" + value + "'";
                return false;
            }
        } else if (name == "--frames") {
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
            parsed.seedGiven = true;
        } else if (value.empty()) {
            error = "option " + name + " needs a value";
            return false;
        } else if (name == "--screenshot") {
            parsed.screenshot = value;
        } else if (name == "--data-dir") {
            parsed.dataDir = value;
        } else {
            parsed.scene = value;
        }
    }
    options = parsed;
    return true;
}

bool ParseAppOptions(int argc, char** argv, AppOptions& options, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return ParseAppOptions(args, options, error);
}

}  // namespace engine
