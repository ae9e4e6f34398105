#pragma once
// A pilot that plays the game the way a player would, only through the game's own input: a
// finger on the on-screen joystick, taps on buttons and the jump key. It reads what the game
// shows (where the character, the enemies, the orbs and coins and the chests and jugs are, which
// screen is open) and never calls the game's code.
//
// In the lobby it taps Play. In a run it runs away from the enemies close to the character,
// otherwise walks to the nearest orb or coin, or to the nearest unused chest or jug, and taps
// the interact button whenever the scanner has enabled it; the buttons of a pausing screen are
// tapped in the order of the screen's table (the level-up screen's first card; the death
// screen's rank and then its lobby button). A run that lasts its ten minutes is left through the
// in-game menu's Home button. When it cannot move it turns aside and jumps.
//
// Attach joins it to a runtime: it then acts at the start of every frame, once the frame's input
// has been taken, so what it does reaches the game on the next frame. The pilot holds no random
// source of its own, so the same seed gives the same run.

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Component;
class Engine;
class GameObject;
class Collider;
class Input;
class Joystick;
class Runtime;
class Widget;
}  // namespace engine
class IInteractable;
class SampleSceneInstaller;

namespace content {

class Pilot {
public:
    // A run played this long (seconds of play time) is left through the menu, unless it is told
    // otherwise.
    static constexpr float kRunSeconds = 600.0f;

    explicit Pilot(engine::Runtime& runtime);

    // Acts at the start of every frame of the runtime from now on. The pilot must outlive the
    // runtime's frames.
    void Attach();
    // Reads the game as it stands and gathers the input of the next frame.
    void Act();

    // Runs started from the lobby, and runs left back to the lobby.
    int RunsStarted() const { return _runsStarted; }
    int RunsFinished() const { return _runsFinished; }
    int LevelUpsAnswered() const { return _levelUps; }
    int Interactions() const { return _interactions; }
    int ChestsTaken() const { return _chestsTaken; }
    // Stops tapping Play after this many runs (0: no limit).
    void SetRunLimit(int runs) { _runLimit = runs; }
    // Leaves each run after this many seconds of play.
    void SetRunSeconds(float seconds) { _runSeconds = seconds; }
    // Looks at the level-up screen's cards for this many frames before taking the first (0, at
    // once, unless told otherwise): in the window, so that a watcher, or a screenshot, sees them.
    void SetCardReadingFrames(int frames) { _cardReadingFrames = frames; }
    // In the window: five seconds at 60 frames a second, and still over a second where a virtual
    // display without vsync lets frames run four times as fast.
    static constexpr int kWindowCardReadingFrames = 300;

private:
    void ActInLobby();
    void ActInRun(SampleSceneInstaller& services);
    // Taps the first button of a pausing screen that is showing (the death screen's only once
    // the character is dead); false when none shows.
    bool AnswerScreen(SampleSceneInstaller& services, bool dead);
    // Whether the character can use it now: a jug always, a chest when the wallet holds its price.
    static bool CanPay(SampleSceneInstaller& services, const IInteractable* interactable);
    void Steer(SampleSceneInstaller& services);
    glm::vec2 Heading(SampleSceneInstaller& services, glm::vec3 at);
    // Picks the nearest orb, coin or usable chest or jug within reach as the target, if any.
    void LookForTarget(SampleSceneInstaller& services, glm::vec3 at);
    // The joystick's finger holds the knob out along the axes.
    void Hold(const engine::Joystick* stick, glm::vec2 axes);
    // The joystick's finger lifts, if it is down.
    void Lift();
    // A finger taps the button (down and up before the next frame) and the pilot waits a while;
    // false when it cannot yet (the joystick's finger lifts first, or the screen has only just
    // appeared and would not take the press) or the button is not showing.
    bool Tap(const engine::Widget* button);
    // The button of that name: the first active one in the scene, or on or beneath the screen's
    // own object when one is given.
    bool TapNamed(std::string_view name, const engine::Component* screen = nullptr);
    void Unstick(glm::vec3 at, glm::vec2 heading);

    engine::Runtime& _runtime;
    engine::Engine& _engine;
    engine::Input& _input;
    engine::Ref<SampleSceneInstaller> _run;  // the run being played, none between runs
    int _runsStarted = 0;
    int _runsFinished = 0;
    int _levelUps = 0;
    int _interactions = 0;
    int _chestsTaken = 0;
    int _runLimit = 0;
    float _runSeconds = kRunSeconds;
    int _wait = 0;  // frames still to wait after a tap
    int _cardReadingFrames = 0;
    int _cardsRead = 0;  // frames the open level-up screen has been looked at
    bool _stickDown = false;
    bool _confirmed = false;  // the death screen's rank was shown
    // Being stuck: where the character stood at the last check, frames since it, and the
    // frames still to spend turned aside.
    glm::vec3 _lastCheck{0.0f};
    glm::vec2 _target{0.0f};  // on the ground
    bool _hasTarget = false;
    int _sinceTargetLook = 0;
    int _sinceCheck = 0;
    int _aside = 0;
    float _asideSign = 1.0f;
    std::uint64_t _frames = 0;
    std::vector<engine::Collider*> _hits;  // the latest query's, for this frame only
};

}  // namespace content
