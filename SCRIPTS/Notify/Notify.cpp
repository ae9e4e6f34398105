/*
 * Writes the count, then switches the marker; an absent label or marker is skipped.
 */
#include "Notify/Notify.h"

#include <string>

void Notify::ShowNotify(int count) {
    if (engine::Text* text = _TextCount.Get()) text->SetText(std::to_string(count));
    if (engine::GameObject* vis = _Vis.Get()) vis->SetActive(count > 0);
}
