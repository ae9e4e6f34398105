#include "Installer/SampleSceneInstaller.h"

#include "GameManager.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "TimeManager.h"

void SampleSceneInstaller::InstallBindings(engine::Container& container) {
    // _Joystick and _SettingsManager are bound here, in this order, once they exist.
    container.Bind<GameManager>(_GameManager.Get());
    // _CamerasDirector, _SoundDirector and _InputManager are bound here once they exist.
    container.Bind<PlayerController>(_PlayerController.Get());  // the abstract type, never Quillo
    // _EnemySpawner (as SpawnManager) is bound here once it exists.
    container.Bind<TimeManager>(_TimeManager.Get());
    // _CrowdManager, _ChestUI, _LevelUpUI and _ItemsManager are bound here once they exist.
    container.Bind<PlayerStats>(_PlayerStats.Get());
    // _MoneyManager, _DeadUI and _VFXManager are bound here once they exist.
}
