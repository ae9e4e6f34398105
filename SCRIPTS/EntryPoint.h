#pragma once
// Initialises the run's services in a fixed order: when it is created, it calls Init on the
// first IInitializable component of each listed object (the object itself, not its
// children), in list order, once. Objects without one are skipped silently.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class EntryPoint : public engine::Component {
public:
    // The objects to initialise, in order (authored). An empty entry is skipped with a warning.
    std::vector<engine::Ref<engine::GameObject>> _Initializables;

    void OnCreate() override;
};
