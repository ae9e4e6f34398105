#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "engine/core/FileOpen.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsClient.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A float as the JSON number with the fewest digits that reads back as the same float
// (0.1f is written 0.1, not 0.10000000149011612). JSON has no NaN or infinity: those become null.
Json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return static_cast<double>(value);
    // Read back as a double with the same locale-free rules.
    double widened = 0.0;
    if (std::from_chars(buffer, result.ptr, widened).ec != std::errc()) return static_cast<double>(value);
    return widened;
}

Json ParamsToJson(const AnalyticsParams& params) {
    Json object = Json::object();
    for (const auto& [name, value] : params) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            object[name] = *text;
        } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
            object[name] = *integer;
        } else if (const auto* number = std::get_if<float>(&value)) {
            object[name] = FloatToJson(*number);
        }
    }
    return object;
}

// Never throws: text that is not valid UTF-8 is written with replacement characters.
std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads back from the end of the file to find where its last complete line ends.
constexpr std::size_t kTailChunk = 4096;

class FileAnalyticsClient final : public AnalyticsClient {
public:
    FileAnalyticsClient(const std::string& path, Log& log) : _path(path), _log(log) {
        std::error_code error;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, error);
        // Only a regular file: a named pipe that no one reads would stop the game in a write once
        // it is full, and a device would swallow the events.
        std::string reason = "cannot be opened (no file name given)";
        if (!path.empty()) _fd = OpenRegularFile(path, O_RDWR | O_APPEND | O_CREAT, kNewFileMode, reason);
        if (_fd < 0) {
            _log.Warning("Analytics file " + path + " " + reason + "; events are only logged");
            return;
        }
        CutTornLine();
    }

    ~FileAnalyticsClient() override { Close(); }
    FileAnalyticsClient(const FileAnalyticsClient&) = delete;
    FileAnalyticsClient& operator=(const FileAnalyticsClient&) = delete;

    void Report(const std::string& eventName, AnalyticsParams params) override {
        const Json paramsJson = ParamsToJson(params);
        _log.Info("analytics: " + eventName + " " + Dump(paramsJson));
        if (_fd < 0) return;
        Json line = Json::object();
        line["event"] = eventName;
        line["params"] = paramsJson;
        Append(Dump(line) + '\n');
    }

private:
    // A line cut off by a kill or a full disk is not valid JSON, and the next event would be
    // glued onto it: the file is cut back to the end of its last complete line.
    void CutTornLine() {
        const off_t size = lseek(_fd, 0, SEEK_END);
        if (size <= 0) return;
        off_t end = size;
        char chunk[kTailChunk];
        while (end > 0) {
            const off_t start =
                end > static_cast<off_t>(kTailChunk) ? end - static_cast<off_t>(kTailChunk) : 0;
            const auto length = static_cast<std::size_t>(end - start);
            if (pread(_fd, chunk, length, start) != static_cast<ssize_t>(length)) {
                Fail("cannot be read", errno);
                return;
            }
            const std::string_view text(chunk, length);
            const std::size_t newline = text.rfind('\n');
            if (newline != std::string_view::npos) {
                end = start + static_cast<off_t>(newline) + 1;
                break;
            }
            end = start;
        }
        if (end == size) return;
        if (ftruncate(_fd, end) != 0) {
            Fail("cannot be written", errno);
            return;
        }
        _log.Warning("Analytics file " + _path + " ended in an incomplete line (" +
                     std::to_string(size - end) + " bytes); it was cut back to its last complete line");
    }

    void Append(const std::string& text) {
        struct stat status {};
        if (fstat(_fd, &status) != 0) {
            Fail("cannot be written", errno);
            return;
        }
        // Writing on to a file that is no longer in any folder would lose every event silently.
        if (status.st_nlink == 0) {
            _log.Warning("Analytics file " + _path + " was removed; events are only logged");
            Close();
            return;
        }
        // Whatever part of the line got out is taken back, so that the file keeps whole lines.
        std::string reason;
        if (WriteWholeLine(_fd, text, status.st_size, reason)) return;
        _log.Warning("Analytics file " + _path + " cannot be written (" + reason +
                     "); events are only logged");
        Close();
    }

    void Fail(const char* what, int number) {
        _log.Warning("Analytics file " + _path + " " + what + " (" + SystemReason(number) +
                     "); events are only logged");
        Close();
    }

    void Close() {
        if (_fd >= 0) close(_fd);
        _fd = -1;
    }

    std::string _path;
    Log& _log;
    int _fd = -1;
};

}  // namespace

std::unique_ptr<AnalyticsClient> MakeFileAnalyticsClient(const std::string& path, Log& log) {
    return std::make_unique<FileAnalyticsClient>(path, log);
}

}  // namespace engine
