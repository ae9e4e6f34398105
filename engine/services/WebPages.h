#pragma once
// Opening a web page in the user's browser. Only https addresses are opened; anything else
// (another scheme, spaces or control characters, an address without a host) is refused with
// a warning, so that no text can turn into a local file, a command or another program's link.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class Log;

class WebPages {
public:
    using Opener = std::function<bool(const std::string& url)>;

    explicit WebPages(Log& log);

    // True when the address was handed to the browser.
    bool Open(std::string_view url);
    // Tests replace the browser.
    void SetOpener(Opener opener) { _opener = std::move(opener); }

    static bool IsSafeAddress(std::string_view url);

private:
    Log* _log;
    Opener _opener;
};

// The engine's web pages service, created on first use.
WebPages& GetWebPages(Engine& engine);

}  // namespace engine
