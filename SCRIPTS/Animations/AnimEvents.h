#pragma once
// A relay of an animation's events to listeners bound on the object: Attack, called from the
// attack animation, raises AttackEvent (its listeners run in the order they were added).

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class AnimEvents : public engine::Component {
public:
    engine::ChangeEvent<> AttackEvent;

    void Attack() { AttackEvent.Invoke(); }
};
