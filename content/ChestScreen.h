#pragma once
// The chest window on canvas kChestSortOrder, for a phone in landscape: a modal shade over the
// heads-up display (ChestUI's _Vis) with the window's card in the paused column, above the
// inventory panel, which shows with the stats panel while it is open (ScreenLayout.h).
// The card's left holds the 3D preview of the chest model over the five rarity glows, Common to
// Legendary; its right the title, the item picture's well with the open button's hint or the
// rarity, name and description beside it, and along the bottom the open button or the take,
// cancel and banish buttons.
//
// The preview is a second scene, far below the level where the main camera never looks: the
// chest model and an overlay camera that draws it in the card's preview rect (CameraView), over
// the glows. Hiding the window hides that rect, and the camera draws nothing.

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

class ChestUI;

namespace content {

inline constexpr int kChestSortOrder = 3;

engine::Ref<ChestUI> BuildChestScreen(engine::Scene& scene);

}  // namespace content
