#pragma once
// One row of the stats panel: a stat's display name and its value.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class StatUI : public engine::Component {
public:
    // The name and value labels (authored).
    engine::Ref<engine::Text> _TextName;
    engine::Ref<engine::Text> _TextValue;

    // Writes name into the name label, then value into the value label.
    void SetValue(std::string_view value, std::string_view name);
};
