#pragma once
// The chest the level is scattered with: a ChestBase that does exactly what the base does.

#include "Chest/ChestBase.h"

class SampleChest : public ChestBase {
public:
    void Interact(engine::GameObject& sender) override { ChestBase::Interact(sender); }
};
