#pragma once
// The item screens of the run, shown while the game is paused, laid out beside the stats panel
// in the bottom-left corner (RunScreens.h, ScreenLayout.h):
//   the level-up screen on canvas kLevelUpSortOrder: a modal shade over the heads-up display
//   (its _Vis, with the title and the rainbow bar), and, outside it, the row of offer cards
//   under them, all in the paused column;
//   the inventory panel on canvas kInventorySortOrder, in the bottom-right corner over the use
//   and jump buttons, under the paused column: four weapon slots, four scroll slots and the row
//   of artifact icons. It takes no presses.
// The stats panel and the inventory panel are drawn above the level-up shade; the cards, the
// in-game menu's card and the two panels never overlap.

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

class InventoryUI;
class LevelUpUI;

namespace content {

inline constexpr int kLevelUpSortOrder = 2;
inline constexpr int kInventorySortOrder = 6;

// The offer card: a button over the whole card, bound to its Suggestion's PressButtonSelect.
engine::Template SuggestionTemplate();
// An artifact icon of the inventory panel.
engine::Template ArtifactIconTemplate();

engine::Ref<LevelUpUI> BuildLevelUpScreen(engine::Scene& scene);
// Starts hidden (the inventory's Init hides it too).
engine::Ref<InventoryUI> BuildInventoryPanel(engine::Scene& scene);

}  // namespace content
