/*
 * Gathers the character's parts from its own object and drives them. Inject supplies the outside
 * services; Init sets up the stat block, then each part it finds, and the frame and physics hooks
 * step those parts through weak handles, skipping absent ones. _isInited holds the steps back
 * until set-up is done, and _isDying lets the death sequence run once.
 */
#include "Player/PlayerController.h"

#include "CamerasDirector.h"
#include "GameManager.h"
#include "Inventory/Inventory.h"
#include "Player/DeadUI.h"
#include "Player/EnvironmentScaner.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerMove.h"
#include "Player/PlayerSO.h"
#include "Player/PlayerStats.h"
#include "Weapons/WeaponsManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenSystem.h"

void PlayerController::Inject(engine::Container& c) {
    _gameManager = c.Resolve<GameManager>();
    _camerasDirector = c.Resolve<CamerasDirector>();
    _deadUI = c.Resolve<DeadUI>();
    _playerStats = c.Resolve<PlayerStats>();
}

// A missing definition or stat block brings a warning but does not stop the set-up: the parts are
// still initialised and _isInited is set, so a later call does not try again.
void PlayerController::Init() {
    if (_isInited) return;

    // The stat block comes first: the other parts read the definition from it.
    if (!_PlayerSO)
        GetEngine().GetLog().Warning(
            "PlayerController: no character definition; the stat block is not set up");
    else if (PlayerStats* stats = _playerStats.Get())
        stats->Init(*_PlayerSO);
    else
        GetEngine().GetLog().Warning("PlayerController: no stat block to set up");

    // Each handle is stored before its part's Init runs, so during that call the getters return
    // the parts found so far but not the later ones.
    _playerMove = gameObject().GetComponent<PlayerMove>();
    if (PlayerMove* move = _playerMove.Get()) move->Init();
    _playerHealth = gameObject().GetComponent<PlayerHealth>();
    if (PlayerHealth* health = _playerHealth.Get()) health->Init();
    _inventory = gameObject().GetComponent<Inventory>();
    if (Inventory* inventory = _inventory.Get()) inventory->Init();
    _weapons = gameObject().GetComponent<WeaponsManager>();
    if (WeaponsManager* weapons = _weapons.Get()) weapons->Init();
    _environmentScaner = gameObject().GetComponent<EnvironmentScaner>();
    if (EnvironmentScaner* scanner = _environmentScaner.Get()) scanner->Init();
    // Needs the inventory and the weapons manager initialised, as it fills the first and has the
    // second total the damage.
    AddStartingWeapon();

    _isInited = true;
}

void PlayerController::AddStartingWeapon() {
    // The asset library refuses a character without one; a definition made in code may lack it.
    Inventory* inventory = _inventory.Get();
    if (!inventory || !_PlayerSO || !_PlayerSO->StartingWeapon) return;
    inventory->AddWeapon(_PlayerSO->StartingWeapon, Rarity::Common);
    // The stats panel shows the real damage before the first pick.
    if (WeaponsManager* weapons = _weapons.Get()) weapons->UpdateTotalDamage();
}

void PlayerController::OnFrame() {
    if (!_isInited) return;
    if (PlayerMove* move = _playerMove.Get()) move->Tick();
    // The scan sits between movement and weapons.
    if (EnvironmentScaner* scanner = _environmentScaner.Get()) scanner->Tick();
    if (WeaponsManager* weapons = _weapons.Get()) weapons->Tick();
    if (PlayerHealth* health = _playerHealth.Get()) health->Tick();
}

void PlayerController::OnPhysicsStep() {
    if (!_isInited) return;
    if (PlayerMove* move = _playerMove.Get()) move->FixedTick();
}

void PlayerController::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    Init();

    PlayerMove* move = _playerMove.Get();
    engine::Rigidbody* body = move ? move->Rb() : nullptr;
    // Falls back to the object's own body when there is no movement part or it holds none.
    if (!body) body = gameObject().GetComponent<engine::Rigidbody>();
    if (body) body->SetKinematic(true);
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    if (body) body->SetKinematic(false);
}

void PlayerController::OnDie() {
    if (_isDying) return;
    // Set before the calls below, so that an OnDie reached again from one of them returns at once.
    _isDying = true;
    engine::Engine& engine = GetEngine();

    GameManager* gameManager = _gameManager.Get();
    if (gameManager) gameManager->GameOver();
    if (CamerasDirector* cameras = _camerasDirector.Get()) cameras->SetCamActive(kGameOverCamera, nullptr);
    if (gameManager) gameManager->SetPauseGame(false);

    // The completion reaches the death screen only through a weak handle, and the tween, made on
    // the body's placement, ends silently with it when the run scene goes.
    engine::Ref<DeadUI> deadUI = _deadUI;
    auto showDeadUI = [deadUI] {
        if (DeadUI* screen = deadUI.Get()) screen->ShowDeadUI();
    };
    engine::Transform* vis = _Vis.Get();
    if (!vis) {
        engine.GetLog().Warning("PlayerController: no body to tip over; the death screen shows at once");
        showDeadUI();
        return;
    }
    // Relative, so the -90 is added to the body's current x angle: a body at 10 degrees ends at
    // -80. Real time keeps the fall at its set length whatever the game's time scale.
    engine::TweenSystem::Of(engine)
        .LocalRotate(*vis, glm::vec3(-90.0f, 0.0f, 0.0f), kDeathTiltSeconds, engine::RotateMode::Shortest)
        .SetRelative()
        .SetRealTime()
        .OnComplete(showDeadUI);
}

void PlayerController::ShowLevelUPVFX(bool show) {
    engine::ParticleEffect* effect = _LevelUpVFX.Get();
    if (!effect) return;
    if (show)
        effect->Play();
    else
        effect->Stop();
}
