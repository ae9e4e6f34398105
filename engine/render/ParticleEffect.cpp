/*
 * Emits, ages and moves particles in world space and hands their look at their current age to
 * whoever draws them. Each frame Simulate first advances or drops the live particles, then runs
 * the emission clock, which calls Emit for whole particles and for the burst of each new loop.
 * Play starts that clock and emits the first burst itself. While enabled, the effect is registered
 * with the Renderer, which reads Particles, SizeOf and ColorOf as it builds a draw list.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr int kParticleCap = 100000;
constexpr int kMaxLoopsPerStep = 1000;

bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// The pointer is null once either side has let go, so effect and renderer may be destroyed in
// either order.
ParticleEffect::~ParticleEffect() {
    if (_renderer) _renderer->Remove(*this);
}

float ParticleEffect::Next01() {
    if (!_seeded) {
        // Xorshift never leaves a state of zero, so a zero seed is replaced. The seed is read at
        // the first draw only; changing it later has no effect.
        _state = seed != 0 ? seed : 0x9E3779B9u;
        _seeded = true;
    }
    // xorshift32
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The top 24 bits fit a float exactly, giving 0 to 1 with both ends included.
    return static_cast<float>(_state >> 8) * (1.0f / 16777215.0f);
}

void ParticleEffect::Emit(int count) {
    if (count <= 0) return;
    const int cap = std::clamp(maxParticles, 0, kParticleCap);
    // A burst's room is made in one step, not by doubling up to it particle by particle.
    const int room = std::max(0, cap - static_cast<int>(_particles.size()));
    const std::size_t wanted = _particles.size() + static_cast<std::size_t>(std::min(count, room));
    // At least doubling keeps steady small emissions from reallocating each time: 100 live in a
    // capacity of 100 plus 1 more reserves 200, not 101.
    if (wanted > _particles.capacity()) _particles.reserve(std::max(wanted, 2 * _particles.capacity()));
    const glm::vec3 origin = transform().Position();
    const glm::quat rotation = transform().Rotation();
    auto pick = [&](const MinMaxFloat& range) {
        const float t = Next01();
        return range.min + (range.max - range.min) * t;
    };
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < cap; ++i) {
        const float u = Next01();
        const float v = Next01();
        const float w = Next01();
        const float phi = 2.0f * math::kPi * v;
        glm::vec3 dir;
        glm::vec3 offset;
        if (shape == Shape::Cone) {
            const float theta = math::Clamp(coneAngle, 0.0f, 180.0f) * math::kDeg2Rad * u;
            dir = rotation * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            offset = rotation * (glm::vec3(std::cos(phi), 0.0f, std::sin(phi)) * (shapeRadius * w));
        } else {
            // A uniform height z spreads directions evenly over the sphere; a uniform polar angle
            // would crowd them at the poles.
            const float z = 2.0f * u - 1.0f;
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = glm::vec3(r * std::cos(phi), z, r * std::sin(phi));
            offset = dir * (shapeRadius * w);
        }
        Particle p;
        p.lifetime = pick(startLifetime);
        p.size = pick(startSize);
        const float speedValue = pick(startSpeed);
        const float mix = Next01();
        // All seven draws are taken by now, so a rejected particle uses up its turn in count
        // without shifting the random sequence of later ones.
        if (!Finite(p.lifetime) || p.lifetime <= 0.0f || !Finite(p.size) || !Finite(speedValue)) continue;
        p.position = origin + offset;
        p.velocity = dir * speedValue;
        p.age = 0.0f;
        p.color = startColor + (startColorAlt - startColor) * mix;
        _particles.push_back(p);
    }
}

void ParticleEffect::Play() {
    _emitting = true;
    _time = 0.0f;
    _emitCarry = 0.0f;
    Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
    if (!IsPlaying()) return;
    _emitting = false;
    if (clear) _particles.clear();
}

void ParticleEffect::Simulate(float deltaTime) {
    if (!Finite(deltaTime) || deltaTime <= 0.0f) return;

    const float fall = Finite(gravity) ? gravity * deltaTime : 0.0f;
    std::erase_if(_particles, [&](Particle& p) {
        p.age += deltaTime;
        if (p.age >= p.lifetime) return true;
        p.velocity.y -= fall;
        p.position += p.velocity * deltaTime;
        return false;
    });

    const float rate = Finite(emissionRate) && emissionRate > 0.0f ? emissionRate : 0.0f;
    const float length = Finite(duration) && duration > 0.0f ? duration : 0.0f;
    float remaining = deltaTime;
    // One step may cross several loop ends: at time 0.75 of 1 with 0.5 to go, it runs 0.25,
    // bursts, then runs 0.25 of the next loop. Past the pass limit the rest of the step is
    // dropped.
    for (int loop = 0; _emitting && loop < kMaxLoopsPerStep; ++loop) {
        const float untilEnd = std::max(0.0f, length - _time);
        const bool reachesEnd = remaining >= untilEnd;
        const float step = reachesEnd ? untilEnd : remaining;
        _emitCarry += rate * step;
        const float whole = std::floor(_emitCarry);
        // The fraction carries over: 10 per second at steps of 0.25 emits 2, then 3.
        _emitCarry -= whole;
        Emit(static_cast<int>(std::min(whole, static_cast<float>(kParticleCap))));
        _time = reachesEnd ? length : _time + step;
        remaining -= step;
        if (!reachesEnd) break;
        // A zero length would use up no time per pass, so it ends emission even when looping.
        if (looping && length > 0.0f) {
            _time = 0.0f;
            Emit(burstCount);
            if (remaining <= 0.0f) break;
        } else {
            _time = length;
            _emitting = false;
        }
    }
}

glm::vec4 ParticleEffect::ColorOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? math::Clamp01(p.age / p.lifetime) : 1.0f;
    return glm::vec4(glm::vec3(p.color), p.color.a * (1.0f - t));
}

float ParticleEffect::SizeOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? math::Clamp01(p.age / p.lifetime) : 1.0f;
    // With size 0.2 and factor 0.3, half a life gives 0.13.
    return p.size * (1.0f + (endSizeFactor - 1.0f) * t);
}

void ParticleEffect::OnCreate() {
    if (playOnCreate) Play();
}

void ParticleEffect::OnEnabled() { Renderer::Of(GetEngine()).Add(*this); }

void ParticleEffect::OnDisabled() {
    if (_renderer) _renderer->Remove(*this);
}

void ParticleEffect::OnFrame() { Simulate(GetEngine().GetTime().DeltaTime()); }

}  // namespace engine
