#pragma once
// The run's sounds: SoundDirector with one sound object per named sound below it (the names
// of Sounds/SoundNames.h), the effects on the sound bus and the music loop, which starts with
// the scene, on the music bus.

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

class SoundDirector;

namespace content {

engine::Ref<SoundDirector> BuildSoundDirector(engine::Scene& scene);

}  // namespace content
