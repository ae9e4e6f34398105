#pragma once
// The analytics client: reports an event name with typed parameters. One per application (the
// runtime makes it), bound in every scene's container.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Log;

using AnalyticsValue = std::variant<std::string, std::int32_t, float>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
};

class AnalyticsClient : public Lifetime {
public:
    virtual ~AnalyticsClient() = default;
    virtual void Report(const std::string& eventName, AnalyticsParams params) = 0;
};

// Keeps every event in memory (tests).
class RecordingAnalyticsClient : public AnalyticsClient {
public:
    void Report(const std::string& eventName, AnalyticsParams params) override {
        events.push_back({eventName, std::move(params)});
    }
    std::vector<AnalyticsEvent> events;
};

// Appends each event as one JSON line to a file and logs it at info level. The file always
// holds whole lines: an incomplete last line (a kill or a full disk in the middle of a write)
// is cut back when the file is opened, and a write that fails is taken back. A file that
// cannot be opened or written, that is removed, or that is not a regular file (a named pipe, a
// device) is reported once; events are then only logged.
std::unique_ptr<AnalyticsClient> MakeFileAnalyticsClient(const std::string& path, Log& log);

}  // namespace engine
