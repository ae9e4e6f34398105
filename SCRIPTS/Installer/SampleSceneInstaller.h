#pragma once
// The run scene's installer: binds each scene service, the one instance placed in the scene,
// under exactly the type of its field, in field order.

#include "engine/container/Container.h"
#include "engine/core/Ref.h"

class GameManager;
class PlayerController;
class PlayerStats;
class TimeManager;

class SampleSceneInstaller : public engine::Installer {
public:
    // The scene services (authored), in binding order. The services still to be written
    // each get their field here, in their place, when their class exists:
    //   _Joystick (the on-screen joystick's base type), _SettingsManager, before _GameManager;
    //   _CamerasDirector, _SoundDirector, _InputManager, between _GameManager and _PlayerController;
    //   _EnemySpawner (SpawnManager), between _PlayerController and _TimeManager;
    //   _CrowdManager, _ChestUI, _LevelUpUI, _ItemsManager, between _TimeManager and _PlayerStats;
    //   _MoneyManager, _DeadUI, _VFXManager, after _PlayerStats.
    engine::Ref<GameManager> _GameManager;
    engine::Ref<PlayerController> _PlayerController;
    engine::Ref<TimeManager> _TimeManager;
    engine::Ref<PlayerStats> _PlayerStats;

    void InstallBindings(engine::Container& container) override;
};
