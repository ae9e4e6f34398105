/*
 * Runs a slideshow over the list of models and, apart from it, takes pictures of the main camera's
 * view. The first frame starts a repeating call; each run hides every model, shows the one at the
 * current index and schedules a short call that advances the index. The run that finds the index
 * past the end cancels the repetition.
 */
#include "Preview/MakeScreenShotsPreview.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"

void MakeScreenShotsPreview::OnFirstFrame() {
    engine::Ref<MakeScreenShotsPreview> self(this);
    // The captured Ref is looked up at each run, so a call that outlives the component does
    // nothing.
    _repeating = CallRepeating(kFirstDelay, kShowSeconds, [self] {
        if (MakeScreenShotsPreview* preview = self.Get()) preview->StartScreenshots();
    });
}

void MakeScreenShotsPreview::StartScreenshots() {
    for (const engine::Ref<engine::GameObject>& model : Dragons)
        if (engine::GameObject* o = model.Get()) o->SetActive(false);
    // With three models the runs at 2, 2.5 and 3 s show indices 0, 1 and 2, and the run at 3.5 s
    // stops here with everything hidden.
    if (_currentDragon < 0 || static_cast<std::size_t>(_currentDragon) >= Dragons.size()) {
        CancelCall(_repeating);
        return;
    }
    engine::GameObject* model = Dragons[static_cast<std::size_t>(_currentDragon)].Get();
    // A missing model still uses up its turn: nothing shows, but the index advances below.
    if (model) {
        model->SetActive(true);
        if (engine::Animator* animator = model->GetComponentInChildren<engine::Animator>())
            animator->SetInt(kAnimationParameter, 0);
    }
    engine::Ref<MakeScreenShotsPreview> self(this);
    // kNextDelay must stay below kShowSeconds, or the next run would show the same model again.
    CallLater(kNextDelay, [self] {
        if (MakeScreenShotsPreview* preview = self.Get()) preview->DelaySaveScreen();
    });
}

bool MakeScreenShotsPreview::IsShowing() const {
    return GetEngine().GetRoutines().IsRunning(_repeating);
}

MakeScreenShotsPreview::Picture MakeScreenShotsPreview::Screenshot(engine::Engine& engine) {
    Picture picture;
    engine::Renderer& renderer = engine::Renderer::Of(engine);
    const engine::Camera* camera = renderer.MainCamera();
    if (!camera) {
        engine.GetLog().Warning("Screenshot: there is no main camera");
        return picture;
    }
    const int width = renderer.Width();
    const int height = renderer.Height();
    // The size is set only after the pixels are read, so a width and height above zero mark a
    // picture that was really taken.
    if (!renderer.RenderCameraToPixels(*camera, width, height, picture.rgba)) return Picture{};
    picture.width = width;
    picture.height = height;
    return picture;
}

bool MakeScreenShotsPreview::SaveScreenshotToFile(engine::Engine& engine, const std::string& fileName,
                                                  Picture* picture) {
    Picture shot = Screenshot(engine);
    bool written = false;
    // A picture that could not be taken has been reported already.
    if (shot.width > 0 && shot.height > 0) {
        std::string error;
        written = engine::WritePngFile(fileName, shot.width, shot.height, shot.rgba, error);
        if (!written) engine.GetLog().Warning("Screenshot not written: " + error);
    }
    // Moved out last because the writer needs the pixels; a failed shot overwrites the caller's
    // picture with an empty one.
    if (picture) *picture = std::move(shot);
    return written;
}
