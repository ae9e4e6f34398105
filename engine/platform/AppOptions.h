#pragma once
// The executable's command-line options: window size, a number of frames to run, a screenshot
// of the last frame, the seed, the data folder, the scene to start in, the samples per pixel and
// the help request.
// AppOptionsUsage lists them, one line each.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct AppOptions {
    int width = 1280;
    int height = 720;
    int frames = 0;  // 0: run until closed
    std::string screenshot;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;
    std::string scene;
    // -h or --help: print the usage and exit; the options after it are not read.
    bool help = false;
    int multisamples = kAutoSamples;  // --samples N; by default chosen by the window's size
};

// Parses args (without the program name). False with a one-line reason in error for an
// unknown option, a missing value or a value out of range; options is then left as it was.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::string& error);
bool ParseAppOptions(int argc, char** argv, AppOptions& options, std::string& error);

// An option as it is typed, with its value ("--exp N"), and what it does.
struct UsageLine {
    std::string option;
    std::string meaning;
};

// Every option with its value and meaning, one line each ("  --size WxH   window size ..."),
// each line ending in a newline, the meanings in one column. The application's own options
// (extra) come after the engine's, before the help line.
std::string AppOptionsUsage(const std::vector<UsageLine>& extra = {});

}  // namespace engine
