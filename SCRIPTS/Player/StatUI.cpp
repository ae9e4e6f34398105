/*
 * Fills both labels of the row, skipping one that is missing.
 */
#include "Player/StatUI.h"

void StatUI::SetValue(std::string_view value, std::string_view name) {
    if (engine::Text* label = _TextName.Get()) label->SetText(name);
    if (engine::Text* label = _TextValue.Get()) label->SetText(value);
}
