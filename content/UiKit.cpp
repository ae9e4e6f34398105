/*
 * Creates interface objects and sets up their components in one call, so that scene builders give
 * little more than places, sizes and colours. Element and Stretched make a child object and place
 * it in its parent; the label, button, bar and decoration helpers build on them and return the
 * component they added, from which a caller reaches the object through gameObject(). The scene
 * makes the objects, and callers use the returned references to nest and wire them.
 */
#include "UiKit.h"

#include <utility>

#include "Animations/ButtonPressAnim.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectPlacement.h"

namespace content {

engine::GameObject& MakeCanvas(engine::Scene& scene, std::string name, int sortOrder) {
    engine::GameObject& object = scene.CreateObject(std::move(name));
    engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetScaleMode(engine::CanvasScaleMode::ExpandFromReference);
    canvas.SetReferenceResolution({kReferenceScreen.x, kReferenceScreen.y});
    canvas.SetSortOrder(sortOrder);
    return object;
}

engine::GameObject& Element(engine::Scene& scene, engine::GameObject& parent, std::string name,
                            glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    engine::GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    // The anchor is the pivot too, so the offset runs from a point of the parent to the same point
    // of the element. With anchor (1, 0) and offset (-36, 22), the element's bottom right corner
    // lies 36 left of and 22 above its parent's.
    object.AddComponent<engine::RectPlacement>().Place(anchor, size, offset);
    return object;
}

engine::GameObject& Stretched(engine::Scene& scene, engine::GameObject& parent, std::string name) {
    engine::GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    object.AddComponent<engine::RectPlacement>().Stretch();
    return object;
}

engine::Text& AddLabel(engine::GameObject& object, std::string_view text, float size, const glm::vec4& color,
                       engine::TextAlign align) {
    engine::Text& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetSize(size);
    label.SetColor(color);
    label.SetAlignment(align, engine::TextVAlign::Middle);
    return label;
}

engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, std::string name, std::string_view text,
                    float textSize, const glm::vec4& color, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 offset, engine::TextAlign align) {
    return AddLabel(Element(scene, parent, std::move(name), anchor, size, offset), text, textSize, color,
                    align);
}

engine::Button& TextButton(engine::Scene& scene, engine::GameObject& parent, std::string name,
                           std::string_view caption, float captionSize, const glm::vec4& color,
                           const glm::vec4& captionColor, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                           float rounding) {
    // Built before name is moved into Element below, after which its content can no longer be
    // relied on.
    const std::string labelName = name + "Label";
    engine::GameObject& object = Element(scene, parent, std::move(name), anchor, size, offset);
    engine::Image& face = object.AddComponent<engine::Image>();
    face.SetColor(color);
    face.SetRounding(rounding);
    engine::Button& button = object.AddComponent<engine::Button>();
    // Added before the button is returned, so the animation's listener is in place ahead of the
    // caller's own.
    AnimatePress(button);
    AddLabel(Stretched(scene, object, labelName), caption, captionSize, captionColor);
    return button;
}

ButtonPressAnim& AnimatePress(engine::Button& button) {
    // The animation lives on the button's own object and is also the target of the listener, so
    // the two go together.
    ButtonPressAnim& press = button.gameObject().AddComponent<ButtonPressAnim>();
    OnClick(button, press, &ButtonPressAnim::Press);
    return press;
}

engine::Slider& Bar(engine::Scene& scene, engine::GameObject& parent, std::string name, float min, float max,
                    float value, const glm::vec4& fill, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    engine::GameObject& object = Element(scene, parent, std::move(name), anchor, size, offset);
    engine::Slider& bar = object.AddComponent<engine::Slider>();
    bar.SetRange(min, max);
    bar.SetValue(value);
    bar.SetColors(colors::kBarBack, fill, glm::vec4(0.0f));
    bar.SetShowHandle(false);
    // These are separate settings: the first stops dragging, the second lets presses reach what
    // lies behind the bar.
    bar.SetInteractable(false);
    bar.SetHitTestable(false);
    return bar;
}

engine::Image& Decoration(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          const glm::vec4& color, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                          float rounding) {
    // An Image takes no presses by itself, so nothing has to be turned off here; TextButton gets
    // its presses by adding a Button beside the Image.
    engine::Image& image =
        Element(scene, parent, std::move(name), anchor, size, offset).AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRounding(rounding);
    return image;
}

}  // namespace content
