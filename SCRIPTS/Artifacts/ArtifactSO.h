#pragma once
// The definition asset of an artifact.

#include "EntitySO.h"

class ArtifactSO : public EntitySO {
public:
    // The artifact's own fields come with the artifacts.
};
