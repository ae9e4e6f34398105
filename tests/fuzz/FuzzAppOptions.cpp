// Fuzz target: the executable's command line. The input is split at zero bytes into arguments,
// which go through the development options and then the engine's options, as the executable
// reads them; any outcome but a crash, a sanitizer report or a hang is fine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/DevStart.h"
#include "engine/platform/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    content::DevStart start;
    engine::AppOptions options;
    std::string error;
    if (content::TakeDevStartOptions(args, start, error)) engine::ParseAppOptions(args, options, error);
    (void)engine::AppOptionsUsage(content::DevStartUsage());
    return 0;
}
