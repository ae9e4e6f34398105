#pragma once
// The run scene's installer: binds each scene service, the one instance placed in the scene,
// under exactly the type of its field, in field order.
//
// Its fields are the run scene's list of services: the scene's builders fill them, the entry
// point's order is taken from them and tests replace an entry before the scene starts. A new
// service is one field here, in its place, plus the builder that places it in the scene.

#include "engine/container/Container.h"
#include "engine/container/ServiceField.h"

// Every service's class is complete here: a field's binding is made where the field is declared,
// so every file that includes the installer needs them.
#include "CamerasDirector.h"
#include "Chest/ChestUI.h"
#include "Enemies/CrowdManager.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "ItemsManager.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/DeadUI.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "Settings/SettingsManager.h"
#include "Sounds/SoundDirector.h"
#include "Spawner/SpawnManager.h"
#include "TimeManager.h"
#include "UI/LevelUpUI.h"
#include "VFXManager/VFXManager.h"
#include "engine/ui/Joystick.h"

class SampleSceneInstaller : public engine::Installer {
public:
    SampleSceneInstaller();

    // The scene services (authored), in binding order.
    engine::ServiceField<engine::Joystick> _Joystick{this};  // the joystick's base type
    engine::ServiceField<SettingsManager> _SettingsManager{this};
    engine::ServiceField<GameManager> _GameManager{this};
    engine::ServiceField<CamerasDirector> _CamerasDirector{this};
    engine::ServiceField<SoundDirector> _SoundDirector{this};
    engine::ServiceField<InputManager> _InputManager{this};
    engine::ServiceField<PlayerController> _PlayerController{this};  // the abstract type, never Quillo
    engine::ServiceField<SpawnManager> _EnemySpawner{this};
    engine::ServiceField<TimeManager> _TimeManager{this};
    engine::ServiceField<CrowdManager> _CrowdManager{this};
    engine::ServiceField<ChestUI> _ChestUI{this};
    engine::ServiceField<LevelUpUI> _LevelUpUI{this};
    engine::ServiceField<ItemsManager> _ItemsManager{this};
    engine::ServiceField<PlayerStats> _PlayerStats{this};
    engine::ServiceField<MoneyManager> _MoneyManager{this};
    engine::ServiceField<DeadUI> _DeadUI{this};
    engine::ServiceField<VFXManager> _VFXManager{this};

    void InstallBindings(engine::Container& container) override;
};
