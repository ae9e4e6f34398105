#pragma once
// Takes a snapshot of the run being played (RunSnapshot) after every 60th frame of play: frames
// of a run scene that is not paused, counted across runs, so that at 60 frames per second there
// is one a second. Snapshots are kept in order; with an output file each is also written there
// as one line, "SECOND HASH name=value ...". A write that fails (a full disk, a pipe whose
// reader has gone) is reported once as a warning, the part of its line that got into a file is
// taken back, nothing more is written, and WriteFailed tells the program, which then does not end
// as if all went well.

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

    // Writes every snapshot to this file from now on (see OpenForWriting for what it may be);
    // false, with nothing changed and the reason in error, when it cannot be opened.
    bool WriteTo(const std::string& path, std::string& error);
    // Whether a snapshot could not be written in full.
    bool WriteFailed() const { return _writeFailed; }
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
    void Write(const std::string& line);
    void Close();

    std::string _path;
    int _out = -1;
    bool _inFile = false;  // a regular file, not a device or pipe
    bool _writeFailed = false;
    long _playFrames = 0;
    long _seconds = 0;
    bool _keep = true;
};

}  // namespace content
