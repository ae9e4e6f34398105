#pragma once
// Where the run's screens stand, so that nothing of theirs cuts across an element of the heads-up
// display: each of their cards and panels either keeps clear of an element or covers it whole.
// Canvas units of the 1280 x 720 reference screen (UiKit.h), y up.
//
// The display takes the top rows (the bars, the clocks, the settings and menu buttons and the
// counters under them, down to kHudTopRows from the top edge), the joystick in the bottom-left
// corner and the use and jump buttons in the bottom-right corner; in between lies the world.
//
// While the game is paused the stats panel stands in the bottom-left corner over the joystick and
// the inventory panel in the bottom-right corner over the use and jump buttons, each covering
// them whole (they take no presses under the pausing screens' shades anyway). The pausing
// screens' cards stand in the paused column: as wide as the inventory panel, right above it and
// under the top rows. The death screen's card stands between the joystick and the use button,
// under the top rows.
//
// Every one of these is anchored to the same edges as the elements it keeps clear of or covers,
// and the canvas holds at least the whole reference screen, so what holds on the reference
// screen holds on every screen from 800 x 450 up.

#include <glm/glm.hpp>
#include <string>

#include "UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

// The room the display's elements take: its top rows down from the top edge; the joystick's
// square from the bottom-left corner; the use and jump buttons from the bottom-right corner.
inline constexpr float kHudTopRows = 156.0f;
inline constexpr glm::vec2 kHudLeftControls{340.0f, 340.0f};
inline constexpr glm::vec2 kHudRightControls{400.0f, 230.0f};

// The stats and inventory panels' distance from the screen's edges, and the gap that the screens'
// cards keep from the display's elements and from each other.
inline constexpr float kSideMargin = 24.0f;
inline constexpr float kScreenGap = 12.0f;

// The inventory panel, in the bottom-right corner.
inline constexpr glm::vec2 kInventoryPanelSize{856.0f, 216.0f};

// How tall the paused column is on the reference screen: a pausing screen's content is at most
// this tall, and is centred in the column on taller screens.
inline constexpr float kPausedColumnHeight =
    kReferenceScreen.y - kHudTopRows - kScreenGap - (kSideMargin + kInventoryPanelSize.y + kScreenGap);
// The room of the death screen's card on the reference screen.
inline constexpr glm::vec2 kDeathAreaSize{
    kReferenceScreen.x - kHudLeftControls.x - kHudRightControls.x - 2.0f * kScreenGap,
    kReferenceScreen.y - kHudTopRows - kScreenGap - kSideMargin};

// The paused column under parent (a screen-sized element).
engine::GameObject& PausedColumn(engine::Scene& scene, engine::GameObject& parent, std::string name);
// The death screen's card's room under parent (a screen-sized element).
engine::GameObject& DeathArea(engine::Scene& scene, engine::GameObject& parent, std::string name);

}  // namespace content
