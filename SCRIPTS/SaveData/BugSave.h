#pragma once
// One placed bug unit of a save record: its kind, its level and the place it stands on.

#include "SaveData/BugsNames.h"

struct BugSave {
    BugsNames BugName = BugsNames::Gnat;
    int BugLevel = 0;
    int PlaceID = 0;
};
