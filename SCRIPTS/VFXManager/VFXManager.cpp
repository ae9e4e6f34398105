/*
 * Finds an effect template by name, plays a copy of it and schedules the copy's removal in the
 * same call, so no list of running effects is kept.
 */
#include "VFXManager/VFXManager.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"

void VFXManager::Inject(engine::Container& c) {
    _diContainer = c.Resolve<engine::Container>();
}

void VFXManager::PlayVFX(std::string_view name, const glm::vec3& position, engine::Transform* parrent) {
    engine::Engine& engine = GetEngine();
    const engine::Template* found = nullptr;
    for (const engine::Template& tpl : _VfxList) {
        // Empty entries in the list are skipped, and where two templates share a name the earlier
        // one wins.
        if (tpl.IsSet() && tpl.Name() == name) {
            found = &tpl;
            break;
        }
    }
    if (!found) {
        engine.GetLog().Warning("VFX with name " + std::string(name) + " not found!");
        return;
    }
    if (!_diContainer) {
        engine.GetLog().Warning("VFXManager: no container to make effects with");
        return;
    }

    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    engine::GameObject& copy =
        _diContainer->Instantiate(*found, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parrent);
    engine::ParticleEffect* effect = copy.GetComponent<engine::ParticleEffect>();
    if (!effect) {
        engine.GetLog().Warning("VFXManager: effect " + std::string(name) +
                                " has no particle effect on its root");
        engine.Destroy(copy);
        return;
    }
    effect->Play();
    // A particle can start at the very end of the duration: with a duration of 2 and a longest
    // lifetime of 0.5, the copy goes after 2.5 seconds.
    engine.Destroy(copy, effect->Duration() + effect->StartLifetimeMax());
}
