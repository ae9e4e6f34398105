#include "engine/render/PngFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/FileOpen.h"
#include "engine/core/FileWrite.h"

namespace engine {

namespace {

constexpr int kMaxSide = 16384;
// A picture that is read is an interface picture or a test's screenshot: a few megabytes at most.
// Larger files, and pictures that would unpack to more than a 4096-pixel square, are refused
// before they are decoded, so that a stray file cannot take the memory.
constexpr std::size_t kMaxReadBytes = 16u << 20;
constexpr int kMaxReadSide = 4096;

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
    std::string bytes;
    std::string reason;
    if (!ReadRegularFile(path, kMaxReadBytes, bytes, reason)) {
        error = "cannot read " + path + ": " + reason;
        return false;
    }
    const auto* begin = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(begin, length, &w, &h, &channels) == 0) {
        const char* why = stbi_failure_reason();
        error = "cannot read " + path + (why ? std::string(": ") + why : std::string());
        return false;
    }
    if (w > kMaxReadSide || h > kMaxReadSide) {
        error = "cannot read " + path + ": " + std::to_string(w) + "x" + std::to_string(h) +
                " is larger than the " + std::to_string(kMaxReadSide) + " pixels a side allowed";
        return false;
    }
    unsigned char* data = stbi_load_from_memory(begin, length, &w, &h, &channels, 4);
    if (data == nullptr) {
        const char* why = stbi_failure_reason();
        error = "cannot read " + path + (why ? std::string(": ") + why : std::string());
        return false;
    }
    width = w;
    height = h;
    rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(data);
    return true;
}

}  // namespace engine
