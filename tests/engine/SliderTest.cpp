/*
 * Drives a slider through its setters and through simulated touches, and checks its value, its
 * change events and the rectangle it fills. SliderFixture puts a 200 by 20 bar in the middle of a
 * canvas and records what OnValueChanged reports, so a test can compare the events with the value.
 * The range tests set a range first, because later values are clamped to it. The drag test goes
 * the whole way from a screen position to a rounded value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

using namespace engine;
using enginetest::RecordingPainter;
using enginetest::UiFixture;

namespace {
struct SliderFixture : UiFixture {
    SliderFixture() : slider(Element(MakeCanvas(), "Bar", {0.5f, 0.5f}, {200, 20}).AddComponent<Slider>()) {
        // Added in the constructor body, once seen and valueDuringEvent are initialised. It
        // captures this, so the fixture must not move.
        slider.OnValueChanged.AddListener([this](float v) {
            seen.push_back(v);
            valueDuringEvent = slider.Value();
        });
    }
    Slider& slider;
    std::vector<float> seen;
    float valueDuringEvent = -1.0f;
};
}  // namespace

TEST(SliderValue, ClampsAndRaisesOnlyWhenTheValueChanges) {
    SliderFixture f;
    Slider& s = f.slider;
    s.SetRange(0, 100);
    EXPECT_TRUE(f.seen.empty());
    s.SetValue(150);
    EXPECT_EQ(s.Value(), 100);
    ASSERT_EQ(f.seen.size(), 1u);
    EXPECT_EQ(f.seen[0], 100);
    EXPECT_EQ(f.valueDuringEvent, 100);  // raised after the value is set, before returning
    s.SetValue(120);                     // clamps to the same value: no event
    // NaN has no order, so clamping cannot place it; it must leave 100 alone and raise nothing.
    s.SetValue(NAN);
    s.SetValue(INFINITY);
    EXPECT_EQ(f.seen.size(), 1u);
    EXPECT_EQ(s.Value(), 100);

    s.SetMax(40);  // the range shrinks under the value
    EXPECT_EQ(s.Value(), 40);
    EXPECT_EQ(f.seen.back(), 40);
    s.SetValue(-5);
    EXPECT_EQ(s.Value(), 0);
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.0f);
    s.SetValue(10);
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.25f);

    s.SetValueWithoutNotify(20);
    EXPECT_EQ(s.Value(), 20);
    EXPECT_EQ(f.seen.back(), 10);
}

TEST(SliderValue, WholeNumbersRoundToTheNearestInRange) {
    SliderFixture f;
    Slider& s = f.slider;
    s.SetRange(1, 10);
    s.SetWholeNumbers(true);
    EXPECT_EQ(s.Value(), 1);  // 0 clamps to the minimum
    s.SetValue(7.6f);
    EXPECT_EQ(s.Value(), 8);
    s.SetValue(7.4f);
    EXPECT_EQ(s.Value(), 7);
    s.SetRange(0.5f, 9.5f);
    s.SetValue(9.4f);
    EXPECT_EQ(s.Value(), 9);
    s.SetRange(0.2f, 0.8f);  // no whole number inside: the value stays in the range
    EXPECT_GE(s.Value(), 0.2f);
    EXPECT_LE(s.Value(), 0.8f);
}

TEST(SliderValue, AnEmptyOrReversedRangeIsSafe) {
    SliderFixture f;
    Slider& s = f.slider;
    // With equal bounds the normalised value would be 0 / 0; it must come out as 0.
    s.SetRange(5, 5);
    EXPECT_EQ(s.Value(), 5);
    EXPECT_EQ(s.NormalizedValue(), 0.0f);
    s.SetRange(10, 0);
    s.SetValue(2.5f);
    // (2.5 - 10) / (0 - 10) = 0.75: a reversed range is measured from its first bound, 10, towards
    // 0.
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.75f);
    s.SetRange(NAN, 3);  // ignored
    EXPECT_EQ(s.Min(), 10);
}

TEST(SliderFill, TheFillRectCoversTheFilledPart) {
    SliderFixture f;
    Slider& s = f.slider;
    auto& fill = f.Make("Fill", &s.transform()).AddComponent<RectPlacement>();
    s.SetRange(0, 100);
    s.SetValue(30);
    // Assigning the rect places it at once, for the value 30 set before it.
    s.SetFillRect(&fill);
    EXPECT_EQ(fill.AnchorMax(), glm::vec2(0.3f, 1.0f));
    s.SetDirection(SliderDirection::BottomToTop);
    s.SetValue(60);
    EXPECT_EQ(fill.AnchorMin(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(fill.AnchorMax(), glm::vec2(1.0f, 0.6f));
    // Filled from the right, 60% starts at 1 - 0.6 = 0.4.
    s.SetDirection(SliderDirection::RightToLeft);
    EXPECT_TRUE(enginetest::Near(fill.AnchorMin(), {0.4f, 0.0f}, 1e-6f));

    // Without a fill rect the slider draws its own fill.
    s.SetFillRect(nullptr);
    s.SetDirection(SliderDirection::LeftToRight);
    s.SetShowHandle(false);
    RecordingPainter p;
    f.ui.Draw(p);
    ASSERT_EQ(p.shapes.size(), 2u);  // background, fill
    EXPECT_TRUE(enginetest::Near(p.shapes[1].corners[0], {540, 370}));
    EXPECT_TRUE(enginetest::Near(p.shapes[1].corners[2], {660, 350}));  // 60% of 200 wide
}

TEST(SliderDrag, AnInteractableSliderFollowsThePointer) {
    SliderFixture f;
    Slider& s = f.slider;  // x from 540 to 740 on screen
    s.SetRange(0, 10);
    s.SetWholeNumbers(true);
    // (590 - 540) / 200 is a quarter of the bar, so 2.5 in the range 0 to 10.
    f.Down(0, {590, 360});
    EXPECT_EQ(s.Value(), 3);  // 2.5 rounds up
    f.Move(0, {900, 500});    // dragging past the end, off the bar
    EXPECT_EQ(s.Value(), 10);
    f.Up(0, {740, 300});
    EXPECT_EQ(s.Value(), 10);
    f.Move(0, {540, 360});  // no touch down: nothing
    EXPECT_EQ(s.Value(), 10);

    s.SetInteractable(false);
    // x = 560 would give 1 if the tap counted, so a value of 10 shows that it was ignored.
    f.Tap({560, 360});
    EXPECT_EQ(s.Value(), 10);
}
