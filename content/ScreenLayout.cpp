/*
 * Creates the named rectangles that give the pausing screens' and the death screen's cards their
 * room, with margins taken from the layout constants.
 */
#include "ScreenLayout.h"

#include <utility>

#include "engine/ui/RectPlacement.h"

namespace content {

engine::GameObject& PausedColumn(engine::Scene& scene, engine::GameObject& parent, std::string name) {
    engine::GameObject& column = scene.CreateObject(std::move(name), &parent.transform());
    const float bottom = kSideMargin + kInventoryPanelSize.y + kScreenGap;
    const float top = kHudTopRows + kScreenGap;
    engine::RectPlacement& place = column.AddComponent<engine::RectPlacement>();
    place.SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
    place.SetPivot({1.0f, 0.0f});
    place.SetAnchoredPosition({-kSideMargin, bottom});
    // The anchors span the parent's height, so the size's y is added to it: bottom is 252 and top
    // 168, which leaves 720 - 420 = 300 units on the reference screen, equal to
    // kPausedColumnHeight.
    place.SetSize({kInventoryPanelSize.x, -(bottom + top)});
    return column;
}

engine::GameObject& DeathArea(engine::Scene& scene, engine::GameObject& parent, std::string name) {
    engine::GameObject& area = scene.CreateObject(std::move(name), &parent.transform());
    // Insets of 352 left, 24 below, 412 right and 168 above leave 516 by 528 on the reference
    // screen, matching kDeathAreaSize.
    area.AddComponent<engine::RectPlacement>().Stretch(kHudLeftControls.x + kScreenGap, kSideMargin,
                                                       kHudRightControls.x + kScreenGap,
                                                       kHudTopRows + kScreenGap);
    return area;
}

}  // namespace content
