#include "Installer/SampleSceneInstaller.h"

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

SampleSceneInstaller::SampleSceneInstaller() = default;

void SampleSceneInstaller::InstallBindings(engine::Container& container) { BindServiceFields(container); }
