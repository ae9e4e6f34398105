#pragma once
// The things the scatterer places, and the scatterer itself:
//   "SampleChest"  a wooden chest with iron bands and a gold lock, its lid "_ChestCover" hinged
//                  along the back edge, gold inside; the cost sign "_Bilboard" above it, a
//                  world-placed price; an outline; one query-only box collider on the layer
//                  "Pickup" on the root beside its SampleChest, where the player's scanner
//                  finds it
//   "Jug"          a clay jug with a neck and a rim; an outline and one query-only sphere
//                  collider on the root beside its Jug, on the layer "Pickup"
// The chest model is also the chest window's preview (ChestScreen.h). Every part shares its
// mesh and material with the other copies, so the scattered hundreds are drawn instanced, and
// none is drawn from kLootDrawDistance on.
//
// BuildScatterer places the scatterer over the level: its disc is centred on the level and
// reaches the walls, high above the ramps, and its rays see only the level's scatter ground
// (RunLevel.h), which leaves out the start and everything solid.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

class JugChestSpawner;

namespace content {

inline constexpr float kLootDrawDistance = 70.0f;
// How far a placed chest or jug reaches from its position along the ground, however it is
// turned: the chest's lid, corner to corner, is the widest.
inline constexpr float kLootReach = 0.65f;

struct ChestModel {
    engine::GameObject* root = nullptr;
    engine::Transform* cover = nullptr;  // the lid, closed at no rotation
};
// The chest model under parent, its base at the parent's origin, its front facing -Z.
ChestModel BuildChestModel(engine::Scene& scene, engine::GameObject& parent);
// The chest's front as a flat picture of the interface, in the model's own colours: an element
// of the given width (and the model's proportions) placed like UiKit.h's Element. Presses pass
// through it.
engine::GameObject& ChestPicture(engine::Scene& scene, engine::GameObject& parent, std::string name,
                                 glm::vec2 anchor, float width, glm::vec2 offset = glm::vec2(0.0f));

engine::Template ChestTemplate();
engine::Template JugTemplate();
// The chest and the jug as models only, for the model preview.
std::vector<engine::Template> LootModelTemplates();

JugChestSpawner& BuildScatterer(engine::Scene& scene);

}  // namespace content
