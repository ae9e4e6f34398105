// Vectors, scalars, rotations other than Euler angles, smoothing and colours, all in
// single precision.
#include "engine/math/Math.h"

#include <climits>
#include <cmath>

#include "engine/math/BasisTerms.h"

namespace engine::math {

namespace {

// A float that already holds a whole number, as an int: NaN reads as 0 and anything out
// of range saturates (a plain cast would be undefined there).
int SaturateToInt(float whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483648.0f) return INT_MAX;
    if (whole < -2147483648.0f) return INT_MIN;
    return static_cast<int>(whole);
}

// The rotation taking the forward axis onto the unit vector f along the shortest arc.
glm::quat ForwardTo(const glm::vec3& f) {
    const float d = glm::dot(kForward, f);
    if (1.0f + d <= 1e-6f) return {0.0f, 0.0f, 1.0f, 0.0f};  // straight back: half a turn about up
    const glm::vec3 axis = glm::cross(kForward, f);
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

// glm's quat_cast of the basis (right, up, forward), with the same arithmetic, but the rotation's
// largest component is picked from a table instead of by a jump: which one it is changes from one
// mover to the next, and the jump went the wrong way about every other time.
glm::quat BasisToQuat(const glm::vec3& r, const glm::vec3& u, const glm::vec3& f) {
    const detail::BasisFours<float> four = detail::FoursOf<float>(r, u, f);
    int biggestIndex = 0;
    float fourBiggest = four.w;
    if (four.x > fourBiggest) biggestIndex = 1;
    fourBiggest = four.x > fourBiggest ? four.x : fourBiggest;
    if (four.y > fourBiggest) biggestIndex = 2;
    fourBiggest = four.y > fourBiggest ? four.y : fourBiggest;
    if (four.z > fourBiggest) biggestIndex = 3;
    fourBiggest = four.z > fourBiggest ? four.z : fourBiggest;

    const auto [biggest, a, b, c, d, e, g] =
        detail::TermsOf(fourBiggest, r, u, f, [](float v) { return std::sqrt(v); });
    // w, x, y, z for each largest component.
    const float rows[4][4] = {{biggest, a, b, c}, {a, biggest, d, e}, {b, d, biggest, g}, {c, e, g, biggest}};
    const float* q = rows[biggestIndex];
    return glm::quat(q[0], q[1], q[2], q[3]);
}

// Value of one hexadecimal digit, or -1.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

glm::quat LookRotation(const glm::vec3& dir, const glm::vec3& up) {
    const glm::vec3 forward = Normalized(dir);
    if (forward == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // An up of length exactly 1 (world up) is its own normalised self: the division by 1 is skipped.
    const glm::vec3 upward = SqrMagnitude(up) == 1.0f ? up : Normalized(up);
    const glm::vec3 right = Normalized(glm::cross(upward, forward));
    // Looking along up (or with no up at all) leaves the roll open: turn the forward axis
    // straight onto dir instead.
    if (right == glm::vec3(0.0f)) return ForwardTo(forward);
    const glm::vec3 trueUp = glm::cross(forward, right);
    return glm::normalize(BasisToQuat(right, trueUp, forward));
}

glm::quat BlendRotation(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    const float sign = glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float ta = 1.0f - t;
    const float tb = t * sign;
    const glm::quat q(a.w * ta + b.w * tb, a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb);
    return glm::normalize(q);
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The angle of the rotation from a to b; atan2 stays exact near zero where acos of the
    // dot product would not, and it does not care about the length of either input.
    const glm::quat r = glm::conjugate(a) * b;
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * kRad2Deg;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    const float lengths = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (lengths < 1e-15f) return 0.0f;
    const float cosine = Clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}

float MoveTowards(float current, float target, float maxDelta) {
    const float delta = target - current;
    if (std::fabs(delta) <= maxDelta) return target;
    if (delta == 0.0f) return current;
    return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

int Clamp(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float DeltaAngle(float current, float target) {
    const float d = target - current;
    float wrapped = Clamp(d - 360.0f * std::floor(d / 360.0f), 0.0f, 360.0f);
    if (wrapped > 180.0f) wrapped -= 360.0f;
    return wrapped;
}

int RoundToInt(float v) {
    return SaturateToInt(std::nearbyint(v));
}

int FloorToInt(float v) {
    return SaturateToInt(std::floor(v));
}

int CeilToInt(float v) {
    return SaturateToInt(std::ceil(v));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    const float s = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2.0f / s;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float change = current - target;
    if (maxSpeed != kInfinity) {
        const float maxChange = maxSpeed * s;
        change = Clamp(change, -maxChange, maxChange);
    }
    const float workingTarget = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = workingTarget + (change + temp) * e;

    // Passing the requested target lands on it and stops.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed,
                      deltaTime);
}

glm::vec3 HsvToRgb(float h, float s, float v) {
    if (!std::isfinite(h)) h = 0.0f;
    h -= std::floor(h);  // the hue goes round: 1 is 0 again
    s = Clamp01(s);
    v = Clamp01(v);

    const float scaled = h * 6.0f;
    const float sectorStart = std::floor(scaled);
    const float f = scaled - sectorStart;
    const int sector = Clamp(static_cast<int>(sectorStart), 0, 6) % 6;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

bool ParseHtmlColor(const char* text, glm::vec4& colour) {
    if (text == nullptr || text[0] != '#') return false;
    int digits = 0;
    while (digits < 9 && text[1 + digits] != '\0') ++digits;
    if (digits != 6 && digits != 8) return false;

    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < digits / 2; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    colour = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace engine::math
