#include "Installer/SampleSceneInstaller.h"

#include "CamerasDirector.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "Player/DeadUI.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "TimeManager.h"
#include "VFXManager/VFXManager.h"
#include "engine/ui/Joystick.h"

void SampleSceneInstaller::InstallBindings(engine::Container& container) {
    container.Bind<engine::Joystick>(_Joystick.Get());  // the joystick's base type
    // _SettingsManager is bound here once it exists.
    container.Bind<GameManager>(_GameManager.Get());
    container.Bind<CamerasDirector>(_CamerasDirector.Get());
    // _SoundDirector is bound here once it exists.
    container.Bind<InputManager>(_InputManager.Get());
    container.Bind<PlayerController>(_PlayerController.Get());  // the abstract type, never Quillo
    // _EnemySpawner (as SpawnManager) is bound here once it exists.
    container.Bind<TimeManager>(_TimeManager.Get());
    // _CrowdManager, _ChestUI, _LevelUpUI and _ItemsManager are bound here once they exist.
    container.Bind<PlayerStats>(_PlayerStats.Get());
    // _MoneyManager is bound here once it exists.
    container.Bind<DeadUI>(_DeadUI.Get());
    container.Bind<VFXManager>(_VFXManager.Get());
}
