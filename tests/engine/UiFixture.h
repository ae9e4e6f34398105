#pragma once
// A headless engine with the interface system, a 1280 x 720 screen, helpers to build widgets
// and script touches, and a painter that records what would be drawn.

#include <gtest/gtest.h>

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/Widget.h"

namespace enginetest {

// One drawing call, with its rect's corners carried to the screen (pixels, y up).
struct PaintedShape {
    const engine::Component* widget;
    std::string kind;                  // "rect", "picture", "circle", "ring", "text"
    std::array<glm::vec2, 4> corners;  // top-left, top-right, bottom-right, bottom-left in local terms
    glm::vec4 color;
    std::string text;
};

class RecordingPainter : public engine::UiPainter {
public:
    std::vector<PaintedShape> shapes;

    void BeginElement(const engine::Component& widget, const engine::UiAffine& toScreen) override {
        _widget = &widget;
        _map = toScreen;
    }
    void EndElement() override { _widget = nullptr; }
    void FillRect(const engine::UiRect& r, const glm::vec4& c, float) override { Add("rect", r, c); }
    void Picture(const engine::UiRect& r, const std::string& path, const glm::vec4& c) override {
        Add("picture", r, c, path);
    }
    void FillCircle(glm::vec2 center, float radius, const glm::vec4& c) override {
        Add("circle", {center - radius, center + radius}, c);
    }
    void Ring(glm::vec2 center, float radius, float, const glm::vec4& c) override {
        Add("ring", {center - radius, center + radius}, c);
    }
    void Text(const engine::UiRect& r, std::string_view text, const engine::TextStyle& s) override {
        Add("text", r, s.color, std::string(text));
    }

    const PaintedShape* First(const engine::Component& widget, const std::string& kind) const {
        for (const auto& s : shapes)
            if (s.widget == &widget && s.kind == kind) return &s;
        return nullptr;
    }
    int IndexOf(const engine::Component& widget) const {
        for (std::size_t i = 0; i < shapes.size(); ++i)
            if (shapes[i].widget == &widget) return static_cast<int>(i);
        return -1;
    }

private:
    void Add(const char* kind, const engine::UiRect& r, const glm::vec4& c, std::string text = {}) {
        shapes.push_back({_widget,
                          kind,
                          {_map.Apply(r.min), _map.Apply({r.max.x, r.min.y}), _map.Apply(r.max),
                           _map.Apply({r.min.x, r.max.y})},
                          c,
                          std::move(text)});
    }
    const engine::Component* _widget = nullptr;
    engine::UiAffine _map;
};

struct UiFixture : EngineFixture {
    // Starts past the press guard of the fixture's scene load.
    UiFixture() : ui(engine::Interface(engine)) {
        input().SetScreenSize(1280, 720);
        PassPressGuard();
    }

    engine::Input& input() { return runtime.GetInput(); }

    engine::GameObject& MakeCanvas(const char* name = "Canvas") {
        engine::GameObject& o = Make(name);
        o.AddComponent<engine::Canvas>();
        return o;
    }
    // An element anchored and pivoted at one point of its parent, of a size, moved by offset.
    engine::GameObject& Element(engine::GameObject& parent, const char* name, glm::vec2 anchor,
                                glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
        engine::GameObject& o = Make(name, &parent.transform());
        o.AddComponent<engine::RectPlacement>().Place(anchor, size, offset);
        return o;
    }

    // Touches land between frames and are seen by the next one.
    void Down(int finger, glm::vec2 p) {
        input().BeginTouch(finger, p);
        Frames(1);
    }
    void Move(int finger, glm::vec2 p) {
        input().MoveTouch(finger, p);
        Frames(1);
    }
    void Up(int finger, glm::vec2 p) {
        input().EndTouch(finger, p);
        Frames(1);
    }
    void Tap(glm::vec2 p, int finger = 0) {
        Down(finger, p);
        Up(finger, p);
    }
    // Frames go by until a press would count again.
    void PassPressGuard() {
        while (ui.PressesGuarded()) Frames(1);
    }

    engine::InterfaceSystem& ui;
};

inline ::testing::AssertionResult Near(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) {
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec2(eps)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

}  // namespace enginetest
