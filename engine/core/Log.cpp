#include "engine/core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine {

struct Log::Impl {
    // Our own logger: never registered with spdlog and never the default one, so any number
    // of engines (and tests) can each have a log without clashing over names.
    std::shared_ptr<spdlog::logger> logger;
};

Log::Log(bool toStderr) : _impl(std::make_unique<Impl>()) {
    if (!toStderr) return;
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // Only the level tag is coloured (warnings stand out); the text follows as given.
    sink->set_pattern("%^[%l]%$ %v");
    sink->set_color(spdlog::level::info, sink->reset);
    _impl->logger = std::make_shared<spdlog::logger>("velmarsh", std::move(sink));
    _impl->logger->set_level(spdlog::level::info);
    _impl->logger->flush_on(spdlog::level::info);
}

Log::~Log() = default;

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}

void Log::StartCapture() {
    _capturing = true;
}

void Log::StopCapture() {
    _capturing = false;
}

bool Log::HasLine(LogLevel level, std::string_view text) const {
    return CountLines(level, text) != 0;
}

std::size_t Log::CountLines(LogLevel level, std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(_captured.begin(), _captured.end(),
                      [&](const LogLine& line) { return line.level == level && line.text == text; }));
}

void Log::Write(LogLevel level, std::string_view text) {
    if (_impl->logger) {
        // The plain-message overload: the text is never read as a format string.
        _impl->logger->log(level == LogLevel::Warning ? spdlog::level::warn : spdlog::level::info,
                           spdlog::string_view_t(text.data(), text.size()));
    }
    if (_capturing) _captured.push_back({level, std::string(text)});
}

}  // namespace engine
