#pragma once
// A held artifact in the inventory, owning its wrapper.

#include "Inventory/ArtifactWrapper.h"

class ArtifactSlot {
public:
    explicit ArtifactSlot(ArtifactWrapper artifact) : _artifact(artifact) {}

    ArtifactWrapper& Artifact() { return _artifact; }
    const ArtifactWrapper& Artifact() const { return _artifact; }
    void LevelUp() { _artifact.LevelUp(); }

private:
    ArtifactWrapper _artifact;
};
