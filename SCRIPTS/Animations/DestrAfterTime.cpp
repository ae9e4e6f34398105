#include "Animations/DestrAfterTime.h"

#include "engine/core/Engine.h"

void DestrAfterTime::OnFirstFrame() {
    engine::Engine& engine = GetEngine();
    engine.Destroy(gameObject(), _DestrTime);
    // Also the component itself; whichever comes first, the other does nothing.
    engine.Destroy(*this, _DestrTime);
}
