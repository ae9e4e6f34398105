#pragma once
// A save record of the bug units, their places, the coins, the costs, the level and the
// abilities. Nothing in the game makes, fills or stores one; a new record holds three empty
// lists and zeros.

#include <vector>

#include "SaveData/AbilityTypes.h"
#include "SaveData/BugSave.h"
#include "SaveData/UnlockedBugs.h"

struct SaveData {
    std::vector<BugSave> BugsList;
    std::vector<bool> Places;
    int TotalCoins = 0;
    int CurrentUnitCost = 0;
    int CurrentCellCost = 0;
    int LevelNumber = 0;
    int LevelTemplateID = 0;
    AbilityTypes CurrentAbillity = AbilityTypes::None;
    int CurrentUnitProgress = 0;
    int ProgressUnitIndex = 0;
    std::vector<UnlockedBugs> UnlockedBugsList;
    int LastUnlockedAbility = 0;
    int LevelCount = 0;
};
