#pragma once
// The log: info and warning lines. Each engine has its own; tests capture the lines.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // toStderr: also write every line to standard error through spdlog.
    explicit Log(bool toStderr = true);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Info(std::string_view text);
    void Warning(std::string_view text);

    // Capturing keeps every line from now on in memory (for tests).
    void StartCapture();
    void StopCapture();
    const std::vector<LogLine>& Captured() const { return _captured; }
    void ClearCaptured() { _captured.clear(); }
    // True if a captured line at this level equals text exactly.
    bool HasLine(LogLevel level, std::string_view text) const;
    std::size_t CountLines(LogLevel level, std::string_view text) const;

private:
    void Write(LogLevel level, std::string_view text);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _capturing = false;
    std::vector<LogLine> _captured;
};

}  // namespace engine
