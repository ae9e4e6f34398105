#pragma once
// A particle effect: emits particles from its object's position, simulated in world space on
// the scaled frame time (in its frame call, while enabled on an active object), drawn as
// camera-facing quads that fade out and shrink over their life.
//
// Play starts emitting: a burst of burstCount particles at once, then emissionRate per
// second until duration has passed (with looping, for ever; each loop bursts again). Play
// while playing restarts the emission clock (a new burst) and keeps the live particles.
// Stop ends the emission; the live particles finish their lives (or go at once with
// clear). Stopping an effect that is not playing does nothing. IsPlaying is true while
// emitting or while any particle lives.
//
// Randomness comes from the effect's own generator (seed), never from the game's random
// source, so effects do not change the game's draws.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Renderer;

// A value that is either a constant or picked uniformly between two constants.
struct MinMaxFloat {
    float min = 1.0f;
    float max = 1.0f;

    static MinMaxFloat Constant(float v) { return {v, v}; }
    static MinMaxFloat Range(float a, float b) { return {a, b}; }
    bool IsConstant() const { return min == max; }
    // The upper constant (the constant itself for a constant).
    float Max() const { return max > min ? max : min; }
};

class ParticleEffect : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        glm::vec4 color;
    };
    enum class Shape { Sphere, Cone };

    ParticleEffect() = default;
    ~ParticleEffect() override;

    // Authored settings.
    float duration = 1.0f;
    bool looping = false;
    bool playOnCreate = false;
    MinMaxFloat startLifetime = MinMaxFloat::Constant(1.0f);
    MinMaxFloat startSpeed = MinMaxFloat::Constant(2.0f);
    MinMaxFloat startSize = MinMaxFloat::Constant(0.2f);
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 startColorAlt{1.0f, 1.0f, 1.0f, 1.0f};  // each particle picks between the two
    float endSizeFactor = 0.3f;  // size at the end of a life, relative to the start
    float gravity = 0.0f;        // downward acceleration in units per second squared
    float emissionRate = 10.0f;  // particles per second while emitting
    int burstCount = 0;
    Shape shape = Shape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees off the object's up axis, for Shape::Cone
    int maxParticles = 500;
    std::uint32_t seed = 1;

    void Play();
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    bool IsEmitting() const { return _emitting; }
    // Seconds since Play in the current loop.
    float PlaybackTime() const { return _time; }
    float Duration() const { return duration; }
    // The upper constant of the start lifetime.
    float StartLifetimeMax() const { return startLifetime.Max(); }

    // Advances the simulation by deltaTime seconds (the frame call does this).
    void Simulate(float deltaTime);
    const std::vector<Particle>& Particles() const { return _particles; }
    std::size_t AliveCount() const { return _particles.size(); }
    // A particle's colour and size at its age (alpha fades to 0, size to endSizeFactor).
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    friend class Renderer;
    float Next01();
    void Emit(int count);

    Renderer* _renderer = nullptr;
    std::vector<Particle> _particles;
    bool _emitting = false;
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    std::uint32_t _state = 0;
    bool _seeded = false;
};

}  // namespace engine
