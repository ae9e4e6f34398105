/*
 * Checks which folder DefaultDataDir picks from XDG_DATA_HOME and HOME. Each table row sets both
 * variables through a scoped guard, calls the function while the guards live, and lets them
 * restore the process environment before the next row.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/services/DataDir.h"

namespace engine {
namespace {

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied into a string, because the pointer from getenv may go stale once setenv or
        // unsetenv changes the variable.
        if (const char* old = std::getenv(name)) _old = old;
        Set(value);
    }
    ~ScopedEnv() { Set(_old ? _old->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
        if (value) {
            setenv(_name, value, 1);
        } else {
            unsetenv(_name);
        }
    }
    // Kept as a pointer, not copied, so the name must outlive the guard; the tests pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(DataDirTest, PrefersXdgDataHomeThenHomeThenTheWorkingFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, and a trailing slash is not doubled.
    const Case cases[] = {
        {"/data/user", "/home/ana", "/data/user/velmarsh"},
        {"/data/user/", "/home/ana", "/data/user/velmarsh"},
        {"", "/home/ana", "/home/ana/.local/share/velmarsh"},
        {nullptr, "/home/ana", "/home/ana/.local/share/velmarsh"},
        {"relative/dir", "/home/ana", "/home/ana/.local/share/velmarsh"},
        {nullptr, "", "./velmarsh-data"},
        {nullptr, nullptr, "./velmarsh-data"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace engine
