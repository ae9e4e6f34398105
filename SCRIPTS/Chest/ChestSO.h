#pragma once
// A definition of a kind of chest: its template. Nothing in the run reads one yet; the
// scatterer is given its chest template directly.

#include "engine/core/Template.h"

struct ChestSO {
    engine::Template ChestTemplate;
};
