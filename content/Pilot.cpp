#include "Pilot.h"

#include <array>
#include <cmath>
#include <vector>

#include "CamerasDirector.h"
#include "Chest/ChestBase.h"
#include "Chest/ChestUI.h"
#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "Installer/SampleSceneInstaller.h"
#include "Interfaces/IInteractable.h"
#include "ItemsManager.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/DeadUI.h"
#include "Player/EnvironmentScaner.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerMove.h"
#include "Player/PlayerStats.h"
#include "Spawner/SpawnManager.h"
#include "TimeManager.h"
#include "UI/LevelUpUI.h"
#include "UI/Suggestion.h"
#include "VFXManager/VFXManager.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/Joystick.h"

namespace content {

namespace {

// Finger 0 taps buttons; the joystick has a finger of its own.
constexpr int kTapFinger = 0;
constexpr int kStickFinger = 1;
// Frames between a tap and the next action: long enough for the press and the release to be
// seen and for the screen to change.
constexpr int kTapGap = 8;
// The knob is held this share of the joystick's half-width from the base: well past the dead
// zone, short of the rim.
constexpr float kStickReach = 0.8f;
// Enemies closer than this are run from, more strongly the closer they are.
constexpr float kFleeRadius = 9.0f;
// While running away, the pull of the target still bends the way a little.
constexpr float kTargetPullWhileFleeing = 0.35f;
// Orbs, coins, chests and jugs further than this are not walked to.
constexpr float kSeekRadius = 60.0f;
// How often the pilot looks for the nearest thing to walk to: six times a second at 60 frames a
// second, while the character runs under a metre.
constexpr int kTargetLookFrames = 10;
// Beyond this distance from the level's centre (along x or z) the centre pulls the pilot back,
// at the walls (100) this many times as hard as anything else.
constexpr float kKeepInside = 50.0f;
constexpr float kWall = 100.0f;
constexpr float kCentrePull = 3.0f;
// With nothing to do it walks round a circle of this radius about the centre, once a minute.
constexpr float kWanderRadius = 35.0f;
constexpr float kWanderSeconds = 60.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kTwoPi = 6.28318530718f;
// Stuck: moved less than this in the frames of a check while steering; then it turns aside
// (alternately left and right) for a while and jumps.
constexpr int kStuckCheckFrames = 30;
constexpr float kStuckDistance = 0.5f;
constexpr int kAsideFrames = 60;

// The level-up screen answers with its first card; the death screen shows the rank, then goes
// to the lobby. Further screens (the chest window's buy and take) are a row each.
constexpr std::string_view kDeathConfirm = "ButtonConfirm";
constexpr std::string_view kDeathReload = "ButtonReload";
constexpr std::string_view kMenuOpen = "ButtonMenu";
constexpr std::string_view kMenuHome = "ButtonHome";
constexpr std::string_view kLobbyPlay = "ButtonPlay";
constexpr std::string_view kChestTake = "ButtonTake";
constexpr std::string_view kInstaller = "SceneContext";

glm::vec2 Flat(glm::vec3 v) {
    return {v.x, v.z};
}

glm::vec2 Unit(glm::vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? v / length : glm::vec2(0.0f);
}

}  // namespace

Pilot::Pilot(engine::Runtime& runtime)
    : _runtime(runtime), _engine(runtime.GetEngine()), _input(runtime.GetInput()) {}

void Pilot::Attach() {
    _runtime.AddHook(engine::Runtime::Hook::Input, [this] { Act(); });
}

void Pilot::Act() {
    ++_frames;
    if (_wait > 0) {
        --_wait;
        return;
    }
    engine::Scene& scene = _engine.ActiveScene();
    engine::GameObject* installer = scene.Find(kInstaller);
    SampleSceneInstaller* services = installer ? installer->GetComponent<SampleSceneInstaller>() : nullptr;
    if (services) {
        ActInRun(*services);
        return;
    }
    _run.Reset();
    Lift();
    if (scene.Name() == kLobbyScene) ActInLobby();
}

void Pilot::ActInLobby() {
    if (_runLimit > 0 && _runsStarted >= _runLimit) return;
    if (TapNamed(kLobbyPlay)) ++_runsStarted;
}

void Pilot::ActInRun(SampleSceneInstaller& services) {
    if (_run.Get() != &services) {
        _run = &services;
        _confirmed = false;
        _sinceCheck = 0;
        _aside = 0;
        _hasTarget = false;
        _sinceTargetLook = 0;
    }
    PlayerController* player = services._PlayerController.Get();
    PlayerHealth* health = player ? player->gameObject().GetComponent<PlayerHealth>() : nullptr;
    const bool dead = !player || (health && health->IsDead());
    if (AnswerScreen(services, dead)) return;
    if (dead) {
        Lift();  // the death screen comes once the body has fallen
        return;
    }
    const TimeManager* clocks = services._TimeManager.Get();
    if (clocks && clocks->PlayTime() >= _runSeconds) {
        Lift();
        if (TapNamed(kMenuHome))
            ++_runsFinished;
        else
            TapNamed(kMenuOpen);
        return;
    }
    const EnvironmentScaner* scanner = player->gameObject().GetComponent<EnvironmentScaner>();
    const engine::Button* interact = scanner ? scanner->_ButtonInteract.Get() : nullptr;
    if (interact && interact->Interactable() && interact->gameObject().ActiveInHierarchy() &&
        CanPay(services, scanner->CurrentInteractor())) {
        Lift();
        if (Tap(interact)) ++_interactions;
        return;
    }
    Steer(services);
}

bool Pilot::AnswerScreen(SampleSceneInstaller& services, bool dead) {
    const LevelUpUI* levelUp = services._LevelUpUI.Get();
    if (levelUp && levelUp->IsOpen()) {
        Lift();
        if (_cardsRead < _cardReadingFrames) {
            ++_cardsRead;
            return true;
        }
        const Suggestion* card = levelUp->Cards().empty() ? nullptr : levelUp->Cards().front().Get();
        if (card && Tap(card->gameObject().GetComponent<engine::Button>())) {
            ++_levelUps;
            _cardsRead = 0;
        }
        return true;
    }
    // The chest window: open the chest, then take what it gives once it is shown.
    if (const ChestUI* chest = services._ChestUI.Get(); chest && chest->IsOpen()) {
        Lift();
        const engine::GameObject* open = chest->_ButtonOpen.Get();
        if (open && open->ActiveInHierarchy())
            Tap(open->GetComponent<engine::Button>());
        else if (TapNamed(kChestTake, chest))
            ++_chestsTaken;
        return true;
    }
    // The death screen is looked for only once the character has fallen.
    if (!dead) return false;
    const DeadUI* deathScreen = services._DeadUI.Get();
    if (!_confirmed && TapNamed(kDeathConfirm, deathScreen)) {
        _confirmed = true;
        return true;
    }
    if (_confirmed && TapNamed(kDeathReload, deathScreen)) {
        ++_runsFinished;
        return true;
    }
    return false;
}

bool Pilot::CanPay(SampleSceneInstaller& services, const IInteractable* interactable) {
    const auto* chest = dynamic_cast<const ChestBase*>(interactable);
    if (!chest) return interactable != nullptr;  // a jug breaks for free
    const MoneyManager* wallet = services._MoneyManager.Get();
    const PlayerStats* stats = services._PlayerStats.Get();
    return wallet && stats && wallet->CuprumCoins() >= stats->ChestOpenCost();
}

void Pilot::Steer(SampleSceneInstaller& services) {
    const PlayerController* player = services._PlayerController.Get();
    const glm::vec3 at = player->transform().Position();
    glm::vec2 heading = Heading(services, at);
    Unstick(at, heading);
    if (_aside > 0) {
        --_aside;
        heading = _asideSign * glm::vec2(-heading.y, heading.x);
    }

    // The heading is on the ground; the joystick's axes are along the view's right and forward.
    const PlayerMove* move = player->gameObject().GetComponent<PlayerMove>();
    const engine::Transform* yaw = move ? move->_ViewRotateHorizontal.Get() : nullptr;
    const glm::vec2 right = yaw ? Unit(Flat(yaw->Right())) : glm::vec2(1.0f, 0.0f);
    const glm::vec2 forward = yaw ? Unit(Flat(yaw->Forward())) : glm::vec2(0.0f, 1.0f);
    Hold(services._Joystick.Get(), glm::vec2(glm::dot(heading, right), glm::dot(heading, forward)));
}

void Pilot::LookForTarget(SampleSceneInstaller& services, glm::vec3 at) {
    const glm::vec2 here = Flat(at);
    float best = kSeekRadius * kSeekRadius;
    _hasTarget = false;
    const auto consider = [&](glm::vec3 position) {
        const glm::vec2 to = Flat(position) - here;
        const float d2 = glm::dot(to, to);
        if (d2 >= best) return;
        best = d2;
        _target = Flat(position);
        _hasTarget = true;
    };
    if (const SpawnManager* spawner = services._EnemySpawner.Get()) {
        for (const engine::Ref<Exp>& orb : spawner->Orbs().Active())
            if (const Exp* o = orb.Get(); o && !o->IsTaken()) consider(o->transform().Position());
        for (const engine::Ref<Coin>& coin : spawner->Coins().Active())
            if (const Coin* c = coin.Get(); c && !c->IsTaken()) consider(c->transform().Position());
    }
    const PlayerController* player = services._PlayerController.Get();
    if (const EnvironmentScaner* scanner = player->gameObject().GetComponent<EnvironmentScaner>()) {
        engine::PhysicsWorld::Of(_engine).OverlapSphere(at, kSeekRadius, scanner->_Layer, _hits);
        for (engine::Collider* collider : _hits) {
            if (!collider) continue;
            // Chests and jugs stand where their own object is: one no nearer than the best so far
            // is passed over before its parts are looked at.
            const glm::vec2 to = Flat(collider->transform().Position()) - here;
            if (glm::dot(to, to) >= best) continue;
            IInteractable* interactable = collider->gameObject().GetComponent<IInteractable>();
            if (interactable && !interactable->IsInteracted() && CanPay(services, interactable))
                consider(interactable->GetTransform().Position());
        }
    }
}

glm::vec2 Pilot::Heading(SampleSceneInstaller& services, glm::vec3 at) {
    const glm::vec2 here = Flat(at);
    glm::vec2 flee(0.0f);
    if (const CrowdManager* crowd = services._CrowdManager.Get()) {
        for (const engine::Ref<EnemyBase>& ref : crowd->ActiveEnemies()) {
            const EnemyBase* enemy = ref.Get();
            if (!enemy) continue;
            const glm::vec2 away = here - Flat(enemy->transform().Position());
            const float distance = std::sqrt(glm::dot(away, away));
            if (distance >= kFleeRadius || distance <= 0.0f) continue;
            const float closeness = 1.0f - distance / kFleeRadius;
            flee += away / distance * closeness * closeness;
        }
    }

    // The nearest orb, coin, chest or jug, looked for again every few frames (the look goes over
    // every lying orb); in between the pilot walks on to where the last one lay.
    if (_sinceTargetLook == 0) LookForTarget(services, at);
    _sinceTargetLook = (_sinceTargetLook + 1) % kTargetLookFrames;
    glm::vec2 target = _target - here;
    const bool found = _hasTarget;
    if (!found) {
        const float angle = kTwoPi * static_cast<float>(_frames) * kFrameSeconds / kWanderSeconds;
        target = kWanderRadius * glm::vec2(std::cos(angle), std::sin(angle)) - here;
    }

    glm::vec2 heading =
        glm::dot(flee, flee) > 0.0f ? Unit(flee) + kTargetPullWhileFleeing * Unit(target) : Unit(target);
    // Towards the walls the centre pulls harder and harder, so that running away does not end in
    // a corner.
    const float out = std::fmax(std::fabs(here.x), std::fabs(here.y));
    if (out > kKeepInside) heading += kCentrePull * (out - kKeepInside) / (kWall - kKeepInside) * Unit(-here);
    return Unit(heading);
}

void Pilot::Unstick(glm::vec3 at, glm::vec2 heading) {
    if (++_sinceCheck < kStuckCheckFrames) return;
    const glm::vec2 moved = Flat(at - _lastCheck);
    const bool stuck = _aside == 0 && glm::dot(heading, heading) > 0.0f &&
                       glm::dot(moved, moved) < kStuckDistance * kStuckDistance;
    _lastCheck = at;
    _sinceCheck = 0;
    if (!stuck) return;
    _aside = kAsideFrames;
    _asideSign = -_asideSign;
    _input.PressKey(engine::Key::Space);
    _input.ReleaseKey(engine::Key::Space);
}

void Pilot::Hold(const engine::Joystick* stick, glm::vec2 axes) {
    std::array<glm::vec2, 4> corners;
    if (!stick || !engine::Interface(_engine).ScreenCorners(*stick, corners)) return;
    const glm::vec2 base = (corners[0] + corners[2]) * 0.5f;
    const glm::vec2 size = glm::abs(corners[2] - corners[0]);
    const float reach = kStickReach * 0.5f * std::fmin(size.x, size.y);
    if (!_stickDown) {
        _input.BeginTouch(kStickFinger, base);
        _stickDown = true;
    }
    _input.MoveTouch(kStickFinger, base + reach * Unit(axes));
}

void Pilot::Lift() {
    if (!_stickDown) return;
    _input.EndTouch(kStickFinger);
    _stickDown = false;
    // A tap waits for a frame of its own, so that it is the only finger down.
    _wait = 1;
}

bool Pilot::Tap(const engine::Widget* button) {
    Lift();
    if (_wait > 0) return false;
    // A player sees a screen that has just appeared before pressing on it.
    engine::InterfaceSystem& ui = engine::Interface(_engine);
    if (ui.PressesGuarded()) return false;
    std::array<glm::vec2, 4> corners;
    if (!button || !ui.ScreenCorners(*button, corners)) return false;
    const glm::vec2 at = (corners[0] + corners[2]) * 0.5f;
    _input.BeginTouch(kTapFinger, at);
    _input.EndTouch(kTapFinger, at);
    _wait = kTapGap;
    return true;
}

bool Pilot::TapNamed(std::string_view name, const engine::Component* screen) {
    // Only the screen's own objects: waiting for its button walks no more than them.
    engine::GameObject* object = screen ? screen->gameObject().FindBeneath(name) : _engine.ActiveScene().Find(name);
    return object && Tap(object->GetComponent<engine::Button>());
}

}  // namespace content
