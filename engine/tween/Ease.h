#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of
// the way from the start value to the end value.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,   // pulls back below 0 before it sets off
    OutBack,  // overshoots above 1 (by up to about 10 %) before it settles
    InOutBack,
};

// The ease of every tween that sets none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The overshoot of the Back curves.
inline constexpr float kBackOvershoot = 1.70158f;

// The eased value at progress t. Progress at or below 0 gives exactly 0, at or above 1 exactly 1
// (a NaN counts as 0); in between, the Back curves leave [0, 1].
float EaseAt(Ease ease, float t);

}  // namespace engine
