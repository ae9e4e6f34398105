#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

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

class FileAnalyticsClient final : public AnalyticsClient {
public:
    FileAnalyticsClient(const std::string& path, Log& log) : _path(path), _log(log) {
        std::error_code error;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, error);
        if (!path.empty()) _file.open(path, std::ios::out | std::ios::app | std::ios::binary);
        if (!_file.is_open()) {
            _log.Warning("Analytics file " + path + " cannot be opened" +
                         (error ? " (" + error.message() + ")" : std::string()) + "; events are only logged");
            _failed = true;
        }
    }

    void Report(const std::string& eventName, AnalyticsParams params) override {
        const Json paramsJson = ParamsToJson(params);
        _log.Info("analytics: " + eventName + " " + Dump(paramsJson));
        if (_failed) return;
        Json line = Json::object();
        line["event"] = eventName;
        line["params"] = paramsJson;
        _file << Dump(line) << '\n';
        _file.flush();
        if (!_file) {
            _log.Warning("Analytics file " + _path + " cannot be written; events are only logged");
            _failed = true;
        }
    }

private:
    std::string _path;
    Log& _log;
    std::ofstream _file;
    bool _failed = false;
};

}  // namespace

std::unique_ptr<AnalyticsClient> MakeFileAnalyticsClient(const std::string& path, Log& log) {
    return std::make_unique<FileAnalyticsClient>(path, log);
}

}  // namespace engine
