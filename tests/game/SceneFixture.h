#pragma once
// A headless engine with the game's definition assets and its own scenes registered ("Startup",
// "Lobby", "SampleScene") on a 1280 x 720 screen, with helpers to find authored objects and to
// press widgets with scripted touches.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "GameFixture.h"
#include "content/GameAssets.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/Widget.h"

namespace gametest {

struct SceneFixture {
    explicit SceneFixture(std::uint64_t seed = 1) : runtime(Headless(seed)), engine(runtime.GetEngine()) {
        engine.GetLog().StartCapture();
        std::vector<std::string> errors;
        EXPECT_TRUE(content::ProvideGameAssets(engine, errors)) << (errors.empty() ? "" : errors.front());
        content::RegisterScenes(engine);
        input().SetScreenSize(1280, 720);
    }

    engine::Input& input() { return runtime.GetInput(); }
    engine::Log& log() { return engine.GetLog(); }
    engine::RecordingAnalyticsClient& analytics() {
        return dynamic_cast<engine::RecordingAnalyticsClient&>(runtime.GetAnalytics());
    }
    void Frames(int n = 1, float dt = 0.02f) { runtime.StepFrames(n, dt); }

    // The first object of the active scene with this name, active or not; null if none.
    engine::GameObject* Object(std::string_view name) {
        engine::GameObject* found = nullptr;
        for (engine::Transform* root : engine.ActiveScene().Roots()) {
            root->gameObject().Walk(true, [&](const engine::GameObject& o) {
                if (o.GetName() == name) found = const_cast<engine::GameObject*>(&o);
                return found == nullptr;
            });
            if (found) break;
        }
        return found;
    }
    template <class T>
    T& Get(std::string_view name) {
        engine::GameObject* o = Object(name);
        EXPECT_NE(o, nullptr) << name;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }

    engine::Button& Button(std::string_view name) { return Get<engine::Button>(name); }

    // Where a widget is on screen now (pixels, y up); (-1, -1) if it is not visible.
    glm::vec2 Centre(const engine::Widget& widget) {
        std::array<glm::vec2, 4> corners;
        if (!engine::Interface(engine).ScreenCorners(widget, corners)) return glm::vec2(-1.0f);
        return (corners[0] + corners[2]) * 0.5f;
    }

    // A finger goes down and lifts again, each seen by its own frame, once what the screen shows
    // takes presses: as a player who looks before pressing, it waits out the press guard of a
    // scene that has just loaded or a screen that has just opened.
    void Tap(glm::vec2 at, int finger = 0) {
        PassPressGuard();
        TapAtOnce(at, finger);
    }
    void Tap(const engine::Widget& widget) { Tap(Centre(widget)); }
    // The same without waiting.
    void TapAtOnce(glm::vec2 at, int finger = 0) {
        input().BeginTouch(finger, at);
        Frames(1);
        input().EndTouch(finger, at);
        Frames(1);
    }
    // A key goes down and comes up again, each seen by its own frame.
    void Key(engine::Key key) {
        input().PressKey(key);
        Frames(1);
        input().ReleaseKey(key);
        Frames(1);
    }
    // Frames of 0.02 s go by until a press would count.
    void PassPressGuard() {
        while (engine::Interface(engine).PressesGuarded()) Frames(1);
    }

    engine::Runtime runtime;
    engine::Engine& engine;
};

}  // namespace gametest
