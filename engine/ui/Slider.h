#pragma once
// A bar with a value between a minimum and a maximum: health and experience bars, and (when
// interactable) a slider the player drags. Setting the value clamps it to the range (and, with
// whole numbers, rounds it to the nearest whole number); when the result differs from the
// current value, OnValueChanged is raised with it before the setter returns. Changing the range
// re-clamps the value the same way. Non-finite values are ignored.
//
// The slider draws its background and the filled part (or, given a fill rect, sets that rect's
// anchors to cover the filled part and draws no fill of its own), and a handle when it is
// interactable and the handle is shown. Pressing or dragging an interactable slider sets the
// value from the pointer's place along the bar.

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/Widget.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Widget {
public:
    Slider() : Widget(true) {}

    ChangeEvent<float> OnValueChanged;

    float Min() const { return _min; }
    float Max() const { return _max; }
    float Value() const { return _value; }
    void SetMin(float min);
    void SetMax(float max);
    void SetRange(float min, float max);
    void SetValue(float value);
    // Sets the value without raising OnValueChanged.
    void SetValueWithoutNotify(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    // Where the value lies in the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);

    void SetFillRect(RectPlacement* fill);
    RectPlacement* FillRect() const { return _fillRect.Get(); }

    const glm::vec4& BackgroundColor() const { return _background; }
    const glm::vec4& FillColor() const { return _fill; }
    const glm::vec4& HandleColor() const { return _handle; }
    void SetColors(const glm::vec4& background, const glm::vec4& fill, const glm::vec4& handle);
    bool ShowHandle() const { return _showHandle; }
    void SetShowHandle(bool show) { _showHandle = show; }

    void Paint(UiPainter& painter, glm::vec2 size, const glm::vec4& tint) const override;
    void PointerDown(const PointerEvent& e) override;
    void PointerDrag(const PointerEvent& e) override;
    void PointerUp(const PointerEvent& e) override;
    void PointerCancel(int fingerId) override;
    void OnDisabled() override;

private:
    float Constrain(float value) const;
    void Assign(float value, bool notify);
    void UpdateFillRect();
    void SetFromPointer(const PointerEvent& e);

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectPlacement> _fillRect;
    glm::vec4 _background{0.15f, 0.15f, 0.15f, 0.8f};
    glm::vec4 _fill{0.3f, 0.75f, 0.35f, 1.0f};
    glm::vec4 _handle{1.0f};
    bool _showHandle = true;
    int _dragFinger = -1;
};

}  // namespace engine
