/*
 * Converts between RGBA byte vectors and picture files through stb. Writing checks its input,
 * encodes into memory and only then hands the bytes to ReplaceFile, so a failed encoding never
 * touches the target; reading decodes the file and copies the pixels out.
 */
#include "engine/render/PngFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/FileWrite.h"

namespace engine {

namespace {

constexpr int kMaxSide = 16384;

// Collects the encoder's output in memory, so that the file is written (and checked) in one go.
void AppendBytes(void* context, void* data, int size) {
    if (size <= 0) return;
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

bool WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                  std::string& error) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " is not drawable";
        return false;
    }
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    // A longer buffer is accepted; the bytes past the needed ones are ignored.
    if (rgba.size() < needed) {
        error = "picture has fewer pixels than its size";
        return false;
    }
    if (path.empty()) {
        error = "no file name given";
        return false;
    }
    std::string encoded;
    // Rows are tightly packed: the stride is width * 4 bytes, at most 65536 given the side limit.
    if (stbi_write_png_to_func(AppendBytes, &encoded, width, height, 4, rgba.data(), width * 4) == 0 ||
        encoded.empty()) {
        error = "cannot encode the picture for " + path;
        return false;
    }
    return ReplaceFile(path, encoded, error);
}

bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                 std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb deliver four channels whatever the file holds, so the size below
    // uses 4 and not channels.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        const char* reason = stbi_failure_reason();
        error = "cannot read " + path + (reason ? std::string(": ") + reason : std::string());
        return false;
    }
    // The outputs are set only after a successful decode; on failure the caller's values stay as
    // they were.
    width = w;
    height = h;
    rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(data);
    return true;
}

}  // namespace engine
