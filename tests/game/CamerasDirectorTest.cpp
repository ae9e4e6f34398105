// The camera director: one enabled camera, switched by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CamerasDirector.h"
#include "GameFixture.h"
#include "engine/render/VirtualCamera.h"

namespace {

// Builds a one-scene engine holding a camera per name, in list order, and a director that is given
// the same list. Names may repeat or be absent altogether.
struct Director {
    explicit Director(std::vector<std::string> names) : runtime(gametest::Headless()), engine(runtime.GetEngine()) {
        // Must come before LoadSceneNow, or warnings logged while the scene loads, such as the one
        // for an empty list, would be missed.
        engine.GetLog().StartCapture();
        // names is copied into the callback, while this is captured to fill the members below;
        // they are set once LoadSceneNow has run it.
        engine.RegisterScene("S", [this, names](engine::Scene& s) {
            authoredLookAt = &s.CreateObject("AuthoredLookAt").transform();
            target = &s.CreateObject("Target").transform();
            for (const std::string& name : names) {
                engine::VirtualCamera& cam = s.CreateObject(name).AddComponent<engine::VirtualCamera>();
                // Gives each camera a known starting target, so a later check can tell whether a
                // switch replaced it.
                cam.SetLookAt(authoredLookAt.Get());
                cams.push_back(&cam);
            }
            director = &s.CreateObject("CamerasDirector").AddComponent<CamerasDirector>();
            director->VirtualCams = cams;
        });
        engine.LoadSceneNow("S");
    }
    // "1" for each enabled camera and "0" for each disabled one, in list order.
    std::string Enabled() const {
        std::string out;
        for (const auto& cam : cams) out += cam->Enabled() ? '1' : '0';
        return out;
    }
    // Identifies the camera by its index, which tells apart two cameras of the same name. Gives -1
    // if the active camera is not in the list.
    int Active() const {
        for (std::size_t i = 0; i < cams.size(); ++i)
            if (cams[i].Get() == director->ActiveCamera()) return static_cast<int>(i);
        return -1;
    }

    // Declared before engine because members are initialised in this order and engine refers into
    // runtime.
    engine::Runtime runtime;
    engine::Engine& engine;
    std::vector<engine::Ref<engine::VirtualCamera>> cams;
    engine::Ref<CamerasDirector> director;
    engine::Ref<engine::Transform> authoredLookAt;
    engine::Ref<engine::Transform> target;
};

}  // namespace

TEST(CamerasDirector, KeepsExactlyOneCameraEnabledAndSwitchesByName) {
    Director f({"CM Run", "CM Side", "CM Side", "CM GameOver"});
    EXPECT_EQ(f.Enabled(), "1000");
    EXPECT_EQ(f.Active(), 0);

    struct Step {
        const char* name;
        bool withTarget;
        const char* enabled;
        int active;
        bool warned;
    };
    // The steps build on each other: a failed switch must keep the state of the step before, so
    // "CM Missing" still expects "0001" from "CM GameOver".
    const Step steps[] = {
        {"CM Run", true, "1000", 0, false},       // already active: nothing, not even the target
        {"CM Side", false, "0100", 1, false},     // the first of two with that name
        {"CM GameOver", true, "0001", 3, false},  // gets the target
        {"CM Missing", false, "0001", 3, true},   // no such camera: the active one stays on
        {"cm gameover", true, "0001", 3, true},   // names are case-sensitive
        {"CM Run", false, "1000", 0, false},
    };
    for (const Step& step : steps) {
        // Drops the lines of earlier steps, so the count below is 0 or 1 for this step alone.
        f.engine.GetLog().ClearCaptured();
        f.director->SetCamActive(step.name, step.withTarget ? f.target.Get() : nullptr);
        EXPECT_EQ(f.Enabled(), step.enabled) << step.name;
        EXPECT_EQ(f.Active(), step.active) << step.name;
        EXPECT_EQ(f.engine.GetLog().CountLines(engine::LogLevel::Warning,
                                               "CamerasDirector: no virtual camera named '" +
                                                   std::string(step.name) + "'; the active camera stays"),
                  step.warned ? 1u : 0u)
            << step.name;
    }
    // The first step named this camera with a target while it was already active, and the last
    // switched to it without one, so neither changed what it looks at.
    EXPECT_EQ(f.cams[0]->LookAt(), f.authoredLookAt.Get());
    EXPECT_EQ(f.cams[1]->LookAt(), f.authoredLookAt.Get());  // switched to without a target
    EXPECT_EQ(f.cams[3]->LookAt(), f.target.Get());
}

TEST(CamerasDirector, AnEmptyListIsReportedAndLeavesNothingToSwitch) {
    Director f({});
    EXPECT_TRUE(f.engine.GetLog().HasLine(engine::LogLevel::Warning,
                                          "CamerasDirector: no virtual cameras to enable"));
    EXPECT_EQ(f.director->ActiveCamera(), nullptr);
    // With no cameras, a switch must leave the active camera null.
    f.director->SetCamActive("CM GameOver");
    EXPECT_EQ(f.director->ActiveCamera(), nullptr);
}
