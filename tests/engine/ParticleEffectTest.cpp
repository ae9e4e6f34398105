/*
 * Runs a particle effect through a test engine with fixed frame times and checks emission,
 * lifetimes, looping, seeding and fading by exact counts. Settings go onto the component before
 * Play, which makes the burst at once; frames then advance the clock, emit at the rate and retire
 * old particles.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEffect.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// An effect at (1, 2, 3) whose numbers suit a step of 1/8 s: 8 per second gives one particle a
// frame, and a life of 0.5 s lasts four frames.
struct EffectFixture : EngineFixture {
    EffectFixture() {
        GameObject& o = Make("Effect");
        o.transform().SetPosition({1, 2, 3});
        fx = &o.AddComponent<ParticleEffect>();
        fx->duration = 1.0f;
        fx->emissionRate = 8.0f;
        fx->startLifetime = MinMaxFloat::Constant(0.5f);
    }
    ParticleEffect* fx;
};

}  // namespace

// Frame times of 1/8 s keep every sum exact.
constexpr float kStep = 0.125f;

TEST(ParticleEffect, EmitsAtItsRateForItsDurationThenEndsWhenTheLastParticleDies) {
    EffectFixture f;
    f.fx->startLifetime = MinMaxFloat::Constant(1.5f);
    EXPECT_FALSE(f.fx->IsPlaying());
    f.fx->Play();
    EXPECT_TRUE(f.fx->IsPlaying());
    f.Frames(3, kStep);
    EXPECT_EQ(f.fx->AliveCount(), 3u);  // 8 per second
    f.Frames(5, kStep);
    EXPECT_EQ(f.fx->AliveCount(), 8u);
    EXPECT_FALSE(f.fx->IsEmitting());  // the duration of 1 s has passed
    EXPECT_TRUE(f.fx->IsPlaying());
    EXPECT_EQ(f.fx->PlaybackTime(), 1.0f);
    // Frame 12: the oldest particle has aged 11 steps, 1.375 s, so none has died yet.
    f.Frames(4, kStep);
    EXPECT_EQ(f.fx->AliveCount(), 8u);
    f.Frames(1, kStep);  // the first one, made in frame 1, reaches 1.5 s
    EXPECT_EQ(f.fx->AliveCount(), 7u);
    // Frame 20: the eighth and last particle, made in frame 8, is now 12 steps or 1.5 s old. Only
    // its death ends the playing state.
    f.Frames(7, kStep);
    EXPECT_EQ(f.fx->AliveCount(), 0u);
    EXPECT_FALSE(f.fx->IsPlaying());
}

TEST(ParticleEffect, StopEndsTheEmissionAndDoesNothingWhenNotPlaying) {
    EffectFixture f;
    f.fx->Stop();
    EXPECT_FALSE(f.fx->IsPlaying());

    f.fx->burstCount = 6;
    f.fx->Play();
    // No frame has run yet, so these six come from Play itself.
    EXPECT_EQ(f.fx->AliveCount(), 6u);
    f.Frames(2, kStep);
    EXPECT_EQ(f.fx->AliveCount(), 8u);
    f.fx->Stop();
    EXPECT_FALSE(f.fx->IsEmitting());
    EXPECT_TRUE(f.fx->IsPlaying());  // the live particles finish their lives
    f.Frames(1, kStep);
    EXPECT_EQ(f.fx->AliveCount(), 8u);
    f.fx->Stop(/*clear=*/true);
    EXPECT_FALSE(f.fx->IsPlaying());
    EXPECT_EQ(f.fx->AliveCount(), 0u);

    // Play while playing restarts the clock with a new burst and keeps the live particles.
    f.fx->Play();
    // Three steps age the first burst to 0.375 s, short of its 0.5 s life, so it still counts in
    // the total of 15 below.
    f.Frames(3, kStep);
    f.fx->Play();
    EXPECT_EQ(f.fx->PlaybackTime(), 0.0f);
    EXPECT_EQ(f.fx->AliveCount(), 6u + 3u + 6u);
}

TEST(ParticleEffect, StandsStillWhilePausedAndLoopsWhenLooping) {
    EffectFixture f;
    f.fx->looping = true;
    f.fx->burstCount = 2;
    f.fx->Play();
    f.engine.GetTime().SetTimeScale(0.0f);
    // Unpaused, 20 steps would be 2.5 s, enough to move the clock and outlive the first burst.
    f.Frames(20, kStep);
    EXPECT_EQ(f.fx->PlaybackTime(), 0.0f);
    EXPECT_EQ(f.fx->AliveCount(), 2u);

    f.engine.GetTime().SetTimeScale(1.0f);
    // 25 steps are 3.125 s, so the clock wraps to 0.125. The particle from step 21 is exactly 0.5
    // s old and gone, which leaves those of steps 22 to 25.
    f.Frames(25, kStep);  // 3 loops and one step
    EXPECT_TRUE(f.fx->IsEmitting());
    EXPECT_EQ(f.fx->PlaybackTime(), 0.125f);
    // Alive: the last 0.5 s of emission (4 frames) and the newest loop's burst.
    EXPECT_EQ(f.fx->AliveCount(), 4u + 2u);
}

TEST(ParticleEffect, LifetimeRangeAndItsUpperConstant) {
    EffectFixture f;
    f.fx->startLifetime = MinMaxFloat::Range(0.2f, 0.8f);
    EXPECT_FALSE(f.fx->startLifetime.IsConstant());
    EXPECT_EQ(f.fx->StartLifetimeMax(), 0.8f);
    EXPECT_EQ(f.fx->Duration(), 1.0f);
    f.fx->burstCount = 200;
    f.fx->emissionRate = 0.0f;
    f.fx->Play();
    // Both start beyond the opposite end of the range, so the first particle replaces them.
    float lo = 1.0f, hi = 0.0f;
    for (const auto& p : f.fx->Particles()) {
        lo = std::min(lo, p.lifetime);
        hi = std::max(hi, p.lifetime);
        // A distance near 0 within the radius means the particle started inside the shape around
        // the object's world position.
        EXPECT_NEAR(glm::length(p.position - glm::vec3(1, 2, 3)), 0.0f, f.fx->shapeRadius + 1e-5f);
    }
    EXPECT_GE(lo, 0.2f);
    EXPECT_LE(hi, 0.8f);
    // With 200 samples the extremes should come close to both ends; a range that always gave one
    // value would fail here.
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
    // After the longest life every particle is gone.
    f.Frames(7, kStep);
    EXPECT_EQ(f.fx->AliveCount(), 0u);
}

TEST(ParticleEffect, SameSeedSameParticlesAndTheGameRandomSourceIsUntouched) {
    EffectFixture f;
    auto& other = f.Make("Other").AddComponent<ParticleEffect>();
    // Positions are compared directly below, so both effects must stand at the same place.
    other.transform().SetPosition({1, 2, 3});
    for (ParticleEffect* e : {f.fx, &other}) {
        e->burstCount = 5;
        e->seed = 42;
        e->Play();
    }
    f.Frames(3, kStep);
    ASSERT_EQ(f.fx->AliveCount(), other.AliveCount());
    for (std::size_t i = 0; i < other.AliveCount(); ++i)
        EXPECT_EQ(f.fx->Particles()[i].position, other.Particles()[i].position);

    // The engine's source must still give the first value of seed 1, which it would not if the
    // effects had drawn from it.
    Random fresh(1);
    EXPECT_EQ(f.engine.GetRandom().Value(), fresh.Value());
}

TEST(ParticleEffect, ParticlesFadeAndShrinkOverTheirLife) {
    EffectFixture f;
    f.fx->burstCount = 1;
    f.fx->emissionRate = 0.0f;
    f.fx->startSize = MinMaxFloat::Constant(1.0f);
    f.fx->endSizeFactor = 0.5f;
    // Both start colours are equal, so the choice between them cannot affect the expected colour.
    f.fx->startColor = f.fx->startColorAlt = {1, 0, 0, 1};
    f.fx->Play();
    const auto& p = f.fx->Particles().at(0);
    EXPECT_EQ(f.fx->ColorOf(p), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(f.fx->SizeOf(p), 1.0f);
    // Half of the 0.5 s life: alpha falls from 1 to 0.5, and size goes halfway from 1 to 0.5,
    // giving 0.75.
    f.Frames(1, 0.25f);
    const auto& q = f.fx->Particles().at(0);
    EXPECT_FLOAT_EQ(f.fx->ColorOf(q).a, 0.5f);
    EXPECT_FLOAT_EQ(f.fx->SizeOf(q), 0.75f);
}
