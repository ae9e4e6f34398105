#pragma once
// Whether the bug unit of one id is unlocked, in a save record.

struct UnlockedBugs {
    int BugID = 0;
    bool Unlocked = false;
};
