// One headless frame of the run scene with the player: the engine loop, the physics step and
// the player's parts, with the null renderer (no window). The player runs forwards, so the
// movement, the ground check and the physics all work every frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

namespace {

void BM_RunSceneHeadlessFrame(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions::Headless());
    engine::Engine& engine = runtime.GetEngine();
    std::vector<std::string> errors;
    if (!content::ProvideGameAssets(engine, errors)) return state.SkipWithError(errors.front().c_str());
    content::RegisterScenes(engine);
    engine.LoadSceneNow("SampleScene");
    runtime.GetInput().PressKey(engine::Key::W);
    runtime.StepFrames(30, 1.0f / 50.0f);
    for (auto _ : state) runtime.Step(1.0f / 50.0f);  // one physics step per frame
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunSceneHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
