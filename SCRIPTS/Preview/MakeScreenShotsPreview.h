#pragma once
// The model preview: shows its list of models one after another, each for 0.5 s in list order,
// the first 2 s after its first frame, each with the int parameter "Animation" of its first
// animator set to 0; 0.5 s after the last one everything is hidden and the tool stops. The
// times are scaled time.
//
// It also offers two operations without a caller in the game: a picture of what the main camera
// sees, and the same written to a PNG file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Engine;
}

class MakeScreenShotsPreview : public engine::Component {
public:
    // When the first model shows after the first frame, how long each one shows, and when after
    // showing it the tool moves on to the next.
    static constexpr float kFirstDelay = 2.0f;
    static constexpr float kShowSeconds = 0.5f;
    static constexpr float kNextDelay = 0.1f;
    // The animator's int parameter set to 0 on the model shown.
    static constexpr std::string_view kAnimationParameter = "Animation";

    // Authored: the models, in the order they are shown; each carries an animator on it or below.
    std::vector<engine::Ref<engine::GameObject>> Dragons;

    // A picture of width x height pixels, rows top to bottom, RGBA.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    void OnFirstFrame() override;

    // Hides every model and shows the next, or, past the last, stops the tool.
    void StartScreenshots();
    // Moves on to the next model.
    void DelaySaveScreen() { ++_currentDragon; }

    int CurrentDragon() const { return _currentDragon; }
    bool IsShowing() const;

    // What the main camera sees now, at the size of the drawable; an empty picture (with a
    // warning) without a main camera, without GL or for an empty drawable.
    static Picture Screenshot(engine::Engine& engine);
    // The same, written as a PNG file at fileName (created or replaced through a temporary file
    // beside it). True when the whole file was written; false with a warning otherwise. The
    // picture is handed back in picture when given.
    static bool SaveScreenshotToFile(engine::Engine& engine, const std::string& fileName,
                                     Picture* picture = nullptr);

private:
    int _currentDragon = 0;
    engine::RoutineHandle _repeating;
};
