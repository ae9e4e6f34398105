#pragma once
// Takes a snapshot of the run being played (RunSnapshot) after every 60th frame of play: frames
// of a run scene that is not paused, counted across runs, so that at 60 frames per second there
// is one a second. Snapshots are kept in order; with an output file each is also written there
// as one line, "SECOND HASH name=value ...", and flushed.

#include <cstdio>
#include <string>
#include <vector>

#include "RunSnapshot.h"

namespace engine {
class Runtime;
}

namespace content {

class RunStateLog {
public:
    static constexpr int kFramesPerSnapshot = 60;

    explicit RunStateLog(engine::Runtime& runtime) : _runtime(runtime) {}
    ~RunStateLog();
    RunStateLog(const RunStateLog&) = delete;
    RunStateLog& operator=(const RunStateLog&) = delete;

    // Writes every snapshot to this file from now on; false (with nothing changed) when it cannot
    // be opened.
    bool WriteTo(const std::string& path);
    // Looks at the end of every frame from now on (after the frame's calls, before its
    // destruction). The log must outlive the runtime's frames.
    void Attach();
    // The end-of-frame look.
    void AfterFrame();

    const std::vector<RunSnapshot>& Snapshots() const { return _snapshots; }
    // Keeps no snapshot in memory (a long run that only writes them).
    void SetKeep(bool keep) { _keep = keep; }

    // The first second at which two logs differ and the first differing value there
    // ("second 12: enemy[3].x: 1.5, then 1.50000012"), one log ending sooner, or empty.
    static std::string FirstDivergence(const std::vector<RunSnapshot>& a, const std::vector<RunSnapshot>& b);

private:
    engine::Runtime& _runtime;
    std::vector<RunSnapshot> _snapshots;
    std::FILE* _out = nullptr;
    long _playFrames = 0;
    long _seconds = 0;
    bool _keep = true;
};

}  // namespace content
