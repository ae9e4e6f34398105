#pragma once
// The run scene's installer: binds each scene service, the one instance placed in the scene,
// under exactly the type of its field, in field order.

#include "engine/container/Container.h"
#include "engine/core/Ref.h"

namespace engine {
class Joystick;
}
class CamerasDirector;
class DeadUI;
class GameManager;
class InputManager;
class PlayerController;
class PlayerStats;
class TimeManager;
class VFXManager;

class SampleSceneInstaller : public engine::Installer {
public:
    // The scene services (authored), in binding order. The services still to be written
    // each get their field here, in their place, when their class exists:
    //   _SettingsManager, between _Joystick and _GameManager;
    //   _SoundDirector, between _CamerasDirector and _InputManager;
    //   _EnemySpawner (SpawnManager), between _PlayerController and _TimeManager;
    //   _CrowdManager, _ChestUI, _LevelUpUI, _ItemsManager, between _TimeManager and _PlayerStats;
    //   _MoneyManager, between _PlayerStats and _DeadUI.
    engine::Ref<engine::Joystick> _Joystick;
    engine::Ref<GameManager> _GameManager;
    engine::Ref<CamerasDirector> _CamerasDirector;
    engine::Ref<InputManager> _InputManager;
    engine::Ref<PlayerController> _PlayerController;
    engine::Ref<TimeManager> _TimeManager;
    engine::Ref<PlayerStats> _PlayerStats;
    engine::Ref<DeadUI> _DeadUI;
    engine::Ref<VFXManager> _VFXManager;

    void InstallBindings(engine::Container& container) override;
};
