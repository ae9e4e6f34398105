#pragma once
// The models of the preview scene ("model-preview"), in the order it shows them: one row per
// kind of model, naming where its templates come from (the preview scales each model to fill
// its view). A new kind of model is one more row in kPreviewModels (PreviewModels.cpp);
// its templates should be the models alone, with components that need none of the run's
// services (the preview scene binds none).

#include <vector>

#include "engine/core/Template.h"

namespace content {

// Every model of every row, in row order.
std::vector<engine::Template> PreviewModels();

}  // namespace content
