#pragma once
// A weapon that fires bullets: on its cooldown, one bullet at each activated enemy within its
// reach, nearest first, as many as its level and at least one while any is in reach. Its hits
// are never critical, and it keeps its size.

#include "Weapons/WeaponBase.h"
#include "engine/core/Template.h"

namespace engine {
class Container;
}

class RangeWeapon : public WeaponBase {
public:
    // The bullet it fires, a template carrying a BulletBase (authored).
    engine::Template _BulletTemplate;

    void Inject(engine::Container& c) override;
    void Attack() override;

private:
    engine::Container* _diContainer = nullptr;
};
