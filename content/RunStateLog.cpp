/*
 * Hooked into the render stage, AfterFrame counts played frames and, on each sixtieth, turns the
 * run into a snapshot that goes to the open descriptor, to memory, or to both. The first failed
 * write closes the descriptor, which stops output while snapshots go on being taken.
 * FirstDivergence compares two such lists afterwards, position by position.
 */
#include "RunStateLog.h"

#include <unistd.h>

#include "CamerasDirector.h"
#include "Enemies/CrowdManager.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "Installer/SampleSceneInstaller.h"
#include "ItemsManager.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/DeadUI.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "Spawner/SpawnManager.h"
#include "TimeManager.h"
#include "UI/LevelUpUI.h"
#include "VFXManager/VFXManager.h"
#include "engine/core/Engine.h"
#include "engine/core/FileOpen.h"
#include "engine/core/FileWrite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Joystick.h"

namespace content {

RunStateLog::~RunStateLog() {
    Close();
}

// The new file is opened before the old one is closed, so a failed open leaves the current output
// running. An earlier write failure stays recorded in _writeFailed.
bool RunStateLog::WriteTo(const std::string& path, std::string& error) {
    bool regular = false;
    const int fd = engine::OpenForWriting(path, error, &regular);
    if (fd < 0) return false;
    Close();
    _inFile = regular;
    _out = fd;
    _path = path;
    return true;
}

// Setting _out to -1 makes a second call do nothing, as when the destructor runs after a failed
// write.
void RunStateLog::Close() {
    if (_out >= 0) close(_out);
    _out = -1;
}

void RunStateLog::Write(const std::string& line) {
    // A file keeps whole lines: what part of the line got in (up to a size limit) is taken back.
    const off_t end = _inFile ? lseek(_out, 0, SEEK_CUR) : -1;
    std::string reason;
    if (engine::WriteWholeLine(_out, line, end, reason)) return;
    _runtime.GetEngine().GetLog().Warning("State log " + _path + " cannot be written (" + reason +
                                          "); the run's state is no longer written");
    _writeFailed = true;
    Close();
}

void RunStateLog::Attach() {
    // The render stage is the frame's last before destruction and scene switches.
    _runtime.AddHook(engine::Runtime::Hook::Render, [this] { AfterFrame(); });
}

void RunStateLog::AfterFrame() {
    engine::Engine& engine = _runtime.GetEngine();
    if (!(engine.GetTime().DeltaTime() > 0.0f)) return;  // paused
    const engine::GameObject* installer = engine.ActiveScene().Find("SceneContext");
    const SampleSceneInstaller* services =
        installer ? installer->GetComponent<SampleSceneInstaller>() : nullptr;
    if (!services) return;
    // The count rises only past the checks above, so frame 60 gives second 1 and frame 120 second
    // 2, however long a pause lay between.
    if (++_playFrames % kFramesPerSnapshot != 0) return;
    ++_seconds;
    RunSnapshot snapshot = RunSnapshot::Take(*services);
    // The text has to be made before the snapshot is moved into the list below.
    if (_out >= 0) Write(std::to_string(_seconds) + " " + snapshot.Line() + "\n");
    if (_keep) _snapshots.push_back(std::move(snapshot));
}

// Entry i stands for second i + 1. If five entries agree and only b has more, the result is
// "second 6: only the second log goes on".
std::string RunStateLog::FirstDivergence(const std::vector<RunSnapshot>& a,
                                         const std::vector<RunSnapshot>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i].Hash() == b[i].Hash()) continue;
        std::string difference = RunSnapshot::FirstDifference(a[i], b[i]);
        if (difference.empty()) difference = "the same values, different hashes";
        return "second " + std::to_string(i + 1) + ": " + difference;
    }
    if (a.size() != b.size())
        return "second " + std::to_string(n + 1) + ": only the " + (a.size() > n ? "first" : "second") +
               " log goes on";
    return {};
}

}  // namespace content
