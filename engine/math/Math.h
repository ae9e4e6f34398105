#pragma once
// The engine's maths conventions. Axes: +X right, +Y up, +Z forward (left-handed).
// Euler angles are in degrees and applied Z, then X, then Y (q = qY * qX * qZ); an angle
// read back lies in [0, 360). Everything runs in single precision.

#include <cmath>
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 57.29578f;  // 180 / pi rounded once (180.0f / kPi lands a step low)
inline constexpr float kInfinity = __builtin_inff();
inline const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline const glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline const glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Euler angles (degrees) <-> rotation.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);  // each angle in [0, 360)
// Wraps an angle in degrees into [0, 360).
float WrapAngle360(float degrees);

// The rotation whose forward axis points along dir and whose up axis is as close to up as
// possible; the identity for a zero direction.
glm::quat LookRotation(const glm::vec3& dir, const glm::vec3& up = kUp);
// The normalised linear blend of two rotations (taking the shorter way), t clamped to [0, 1].
glm::quat BlendRotation(const glm::quat& a, const glm::quat& b, float t);
// For each i, LookRotation(ways[i]), and BlendRotation(from[i], LookRotation(ways[i]), t[i]), with
// the very same bits, worked out four at a time: the turns of a crowd cost a fraction of as many
// single calls, whose square roots and divisions wait on one another. The spans are of one length.
void LookRotations(std::span<const glm::vec3> ways, std::span<glm::quat> out);
void BlendTowardsLooks(std::span<const glm::vec3> ways, std::span<const glm::quat> from, std::span<const float> t,
                       std::span<glm::quat> out);
// Rotation of angleDegrees about axis.
glm::quat AngleAxis(float angleDegrees, const glm::vec3& axis);
// Angle between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b);

// Vectors. The small ones are here in full: every mover and bullet calls them each frame.
inline float SqrMagnitude(const glm::vec3& v) { return glm::dot(v, v); }
inline float Magnitude(const glm::vec3& v) { return std::sqrt(SqrMagnitude(v)); }
inline float Distance(const glm::vec3& a, const glm::vec3& b) { return Magnitude(a - b); }
// The vector scaled to length 1, or zero when its length is 0.00001 or less.
inline glm::vec3 Normalized(const glm::vec3& v) {
    const float length = Magnitude(v);
    if (length <= 1e-5f) return glm::vec3(0.0f);
    return v / length;
}
// The angle in degrees between two vectors: acos of their normalised dot product, clamped
// to [-1, 1]; 0 when the product of their lengths is below 1e-15.
float Angle(const glm::vec3& from, const glm::vec3& to);
// Moves current towards target by at most maxDelta; reaches target when that close.
inline glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 delta = target - current;
    const float distance = Magnitude(delta);
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDelta;
}
float MoveTowards(float current, float target, float maxDelta);

// Scalars.
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
float LerpUnclamped(float a, float b, float t);
// Shortest signed difference between two angles in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
// Rounds half to even, as the game's float-to-int rounding does.
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

// The critically damped spring step (cubic approximation of the exponential decay).
// velocity is read and written. maxSpeed = kInfinity for no limit. An overshoot lands on
// the target with velocity 0.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
// The same for angles in degrees: the target is replaced by current + the shortest
// difference; the result is not wrapped.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);

// Colours.
glm::vec3 HsvToRgb(float h, float s, float v);  // each in [0, 1]
// "#RRGGBB" or "#RRGGBBAA" into channels in [0, 1]; false (colour untouched) when malformed.
bool ParseHtmlColor(const char* text, glm::vec4& colour);

}  // namespace engine::math
