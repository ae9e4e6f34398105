#pragma once
// A count badge: a number on a small marker that shows only while the number is above 0.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class Notify : public engine::Component {
public:
    // Authored: the marker, and the label on it that shows the count.
    engine::Ref<engine::GameObject> _Vis;
    engine::Ref<engine::Text> _TextCount;

    // Shows 0: the marker hidden.
    void Init() { ShowNotify(0); }
    // Writes count as decimal digits (negative counts too) and shows the marker only when
    // count is above 0.
    void ShowNotify(int count);
};
