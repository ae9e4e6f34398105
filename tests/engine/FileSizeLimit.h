#pragma once
// Limits the size of the files this process may write, for as long as it lives: a write that
// crosses the limit stops at it and the next one fails, as on a disk that fills up part-way
// through. The signal that would end the process is ignored meanwhile.

#include <sys/resource.h>

#include <csignal>

namespace engine {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_previous);
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, _previous.rlim_max};
        _active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return _active; }

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = SIG_DFL;
    bool _active = false;
};

}  // namespace engine
