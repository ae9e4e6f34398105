#pragma once
// Small helpers for laying out interface objects in the scene builders, and the game's colours.
// Sizes and positions are canvas units of the 1280 x 720 reference screen, y up.

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class ButtonPressAnim;

namespace content {

namespace colors {
inline constexpr glm::vec4 kCream{0.98f, 0.95f, 0.86f, 1.0f};
inline constexpr glm::vec4 kInk{0.10f, 0.12f, 0.14f, 1.0f};
inline constexpr glm::vec4 kAmber{0.98f, 0.72f, 0.24f, 1.0f};
inline constexpr glm::vec4 kTeal{0.16f, 0.42f, 0.44f, 1.0f};
inline constexpr glm::vec4 kDeepTeal{0.07f, 0.17f, 0.19f, 1.0f};
inline constexpr glm::vec4 kShade{0.03f, 0.06f, 0.07f, 0.55f};
inline constexpr glm::vec4 kBarBack{0.05f, 0.07f, 0.09f, 0.75f};
inline constexpr glm::vec4 kHealth{0.90f, 0.27f, 0.30f, 1.0f};
inline constexpr glm::vec4 kExperience{0.36f, 0.76f, 1.00f, 1.0f};
inline constexpr glm::vec4 kArmor{0.70f, 0.74f, 0.80f, 1.0f};
// The pausing screens: the shade over the game, their cards and panels (opaque: what they cover
// stays covered), and the wells that hold an icon or a preview.
inline constexpr glm::vec4 kScreenShade{0.02f, 0.05f, 0.06f, 0.72f};
inline constexpr glm::vec4 kCard{0.09f, 0.20f, 0.22f, 1.0f};
inline constexpr glm::vec4 kWell{0.04f, 0.10f, 0.11f, 0.9f};
}  // namespace colors

// The screen the interface is laid out for, in canvas units.
inline constexpr glm::vec2 kReferenceScreen{1280.0f, 720.0f};

// A screen canvas scaled from the reference screen so that all of it fits on any screen: a wider
// screen adds room at the sides, a taller one at the top and bottom.
engine::GameObject& MakeCanvas(engine::Scene& scene, std::string name, int sortOrder = 0);

// An element anchored and pivoted at one point of its parent (e.g. (0, 1) top-left), of a
// size, moved by offset.
engine::GameObject& Element(engine::Scene& scene, engine::GameObject& parent, std::string name,
                            glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
// An element stretched over its parent.
engine::GameObject& Stretched(engine::Scene& scene, engine::GameObject& parent, std::string name);

// A text label filling its object's rect.
engine::Text& AddLabel(engine::GameObject& object, std::string_view text, float size, const glm::vec4& color,
                       engine::TextAlign align = engine::TextAlign::Center);
// A label element.
engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, std::string name, std::string_view text,
                    float textSize, const glm::vec4& color, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 offset = glm::vec2(0.0f), engine::TextAlign align = engine::TextAlign::Center);

// A rounded button with a centred caption (the caption object is named name + "Label"); it is
// an animated button (AnimatePress).
engine::Button& TextButton(engine::Scene& scene, engine::GameObject& parent, std::string name,
                           std::string_view caption, float captionSize, const glm::vec4& color,
                           const glm::vec4& captionColor, glm::vec2 anchor, glm::vec2 size,
                           glm::vec2 offset = glm::vec2(0.0f), float rounding = 18.0f);

// A display bar (not draggable; presses pass through it) from min to max.
engine::Slider& Bar(engine::Scene& scene, engine::GameObject& parent, std::string name, float min, float max,
                    float value, const glm::vec4& fill, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 offset = glm::vec2(0.0f));

// A plain rounded rectangle that presses pass through.
engine::Image& Decoration(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          const glm::vec4& color, glm::vec2 anchor, glm::vec2 size,
                          glm::vec2 offset = glm::vec2(0.0f), float rounding = 0.0f);

// Runs handler on target when button is clicked (the listener goes with target).
template <class T>
void OnClick(engine::Button& button, T& target, void (T::*handler)()) {
    engine::Ref<T> handle(&target);
    button.OnClick.AddListener(target, [handle, handler] {
        if (T* t = handle.Get()) (t->*handler)();
    });
}

// Makes button an animated one: each click squashes it and plays the click sound
// (ButtonPressAnim), before the handlers added after this.
ButtonPressAnim& AnimatePress(engine::Button& button);

}  // namespace content
