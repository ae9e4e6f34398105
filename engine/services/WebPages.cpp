/*
 * Checks an address, hands it to an opener and logs how that went. Open calls the opener only
 * after IsSafeAddress has accepted the address; the opener is SDL_OpenURL until SetOpener replaces
 * it. The service keeps a pointer to the log, so the log must outlive it.
 */
#include "engine/services/WebPages.h"

#include <SDL.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

WebPages::WebPages(Log& log)
    : _log(&log), _opener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }) {}

bool WebPages::IsSafeAddress(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) return false;
    const std::string_view rest = url.substr(kScheme.size());
    if (rest.front() == '/' || rest.front() == '.' || rest.front() == '@') return false;  // a host must follow
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);  // unsigned: bytes of non-ASCII letters pass
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '`') return false;
    }
    return true;
}

bool WebPages::Open(std::string_view url) {
    if (!IsSafeAddress(url)) {
        _log->Warning("Web page refused (only https addresses are opened): " + std::string(url));
        return false;
    }
    // A view need not end in a zero, but the default opener passes a C string on.
    const std::string address(url);
    if (!_opener(address)) {
        _log->Warning("The browser could not be opened for " + address);
        return false;
    }
    _log->Info("Opened web page " + address);
    return true;
}

WebPages& GetWebPages(Engine& engine) {
    if (WebPages* pages = engine.Find<WebPages>()) return *pages;
    return engine.Provide(std::make_unique<WebPages>(engine.GetLog()));
}

}  // namespace engine
