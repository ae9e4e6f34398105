#pragma once
// Removes its object _DestrTime seconds (of scaled time) after its first frame.

#include "engine/core/Component.h"

class DestrAfterTime : public engine::Component {
public:
    // Authored: seconds from the first frame until the object goes.
    float _DestrTime = 2.0f;

    void OnFirstFrame() override;
};
