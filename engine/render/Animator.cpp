/*
 * Keeps named parameters and a clock, and turns both into one matrix of procedural motion. The
 * setters and Update change the state; PoseOffset reads it and changes nothing, so it can be
 * called any number of times per frame. The renderer learns of the animator in OnCreate and is
 * told to drop it in OnDestroyed and in the destructor.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

Animator::~Animator() {
    // Nothing in this class sets _renderer; the renderer does so as a friend, and null means there
    // is nothing to remove.
    if (_renderer) _renderer->Remove(*this);
}

void Animator::SetInt(std::string_view name, int value) {
    auto it = _params.find(name);
    if (it == _params.end()) it = _params.emplace(std::string(name), Param{}).first;
    // The number is kept as a float, which is exact for integers up to 16777216 in size.
    it->second = Param{Type::Int, static_cast<float>(value), false};
}

void Animator::SetBool(std::string_view name, bool value) {
    auto it = _params.find(name);
    if (it == _params.end()) it = _params.emplace(std::string(name), Param{}).first;
    it->second = Param{Type::Bool, 0.0f, value};
}

void Animator::SetFloat(std::string_view name, float value) {
    auto it = _params.find(name);
    if (it == _params.end()) it = _params.emplace(std::string(name), Param{}).first;
    it->second = Param{Type::Float, value, false};
}

int Animator::GetInt(std::string_view name) const {
    auto it = _params.find(name);
    return it != _params.end() && it->second.type == Type::Int ? static_cast<int>(it->second.number) : 0;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = _params.find(name);
    return it != _params.end() && it->second.type == Type::Bool && it->second.flag;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = _params.find(name);
    return it != _params.end() && it->second.type == Type::Float ? it->second.number : 0.0f;
}

void Animator::Update(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) return;
    // A negative speed runs the clock backwards; a non-finite one stops it, though the update is
    // still counted.
    const float step = deltaTime * (std::isfinite(speed) ? speed : 0.0f);
    _time += step;
    ++_updates;
}

glm::mat4 Animator::PoseOffset() const {
    float activity = 0.0f;
    bool lifted = false;
    for (const auto& [name, p] : _params) {
        if (p.type == Type::Bool) {
            lifted = lifted || p.flag;
        } else if (std::isfinite(p.number)) {
            // The size counts, not the sign: parameters of -0.7 and 0.2 give an activity of 0.7.
            activity = std::max(activity, std::fabs(p.number));
        }
    }
    activity = math::Clamp01(activity);
    const float twoPi = 2.0f * math::kPi;
    const float t = _time;
    // The absolute value makes two rises per sine period, so 3.2 bobs a second, each up to 0.08
    // high.
    const float bob = activity * 0.08f * std::fabs(std::sin(twoPi * 1.6f * t));
    const float sway = activity * 4.0f * std::sin(twoPi * 0.8f * t);
    const float lean = activity * 6.0f;
    const float breathe = 1.0f + 0.015f * std::sin(twoPi * 0.5f * t);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, bob + (lifted ? 0.12f : 0.0f), 0.0f));
    m = m * glm::mat4_cast(math::EulerToQuat(glm::vec3(lean, 0.0f, sway)));
    // Applied to a point from right to left: breathing scale, then lean and sway, then the lift.
    return glm::scale(m, glm::vec3(1.0f, breathe, 1.0f));
}

// Registered from creation to destruction: a disabled animator stepped by hand still shows.
void Animator::OnCreate() { Renderer::Of(GetEngine()).Add(*this); }

void Animator::OnDestroyed() {
    if (_renderer) _renderer->Remove(*this);
}

void Animator::OnFrame() { Update(GetEngine().GetTime().DeltaTime()); }

}  // namespace engine
