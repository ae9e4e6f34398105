#pragma once
// PNG files of RGBA pictures, rows top to bottom.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes width x height RGBA pixels. False with error set for a zero or negative size, too
// few pixels, or a file that cannot be written in full; a file that was there stays as it was
// (the picture goes through a temporary file beside it).
bool WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                  std::string& error);
// Reads a picture file as RGBA. False with error set when it is not a regular file (it is never
// waited on), is larger than a picture the game reads could be, or cannot be decoded.
bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                 std::string& error);

}  // namespace engine
