#pragma once
// The executable's command-line options:
//   --size WxH        window size (default 1280x720)
//   --frames N        exit after N frames (automated runs; vsync off)
//   --screenshot FILE write a PNG of the last frame (with --frames, or at exit)
//   --seed N          seed of the random source
//   --data-dir DIR    folder of the preference store and the analytics file
//   --scene NAME      start in this scene (development)
//   --samples N       samples per pixel for smooth edges, 0 to 16 (0 or 1: none)

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Window.h"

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
    int multisamples = kDefaultMultisamples;
};

// Parses args (without the program name). False with a one-line reason in error for an
// unknown option, a missing value or a value out of range; options is then left as it was.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::string& error);
bool ParseAppOptions(int argc, char** argv, AppOptions& options, std::string& error);

}  // namespace engine
