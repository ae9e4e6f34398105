// Named particle effects: one copy per call, destroyed once its last particle can be over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/render/ParticleEffect.h"

using gametest::RunFixture;

namespace {

// Builds a template whose copies carry one particle effect with the given times. The lambda
// captures by value because it can run after this function has returned and its arguments are
// gone.
engine::Template Effect(const std::string& name, float duration, engine::MinMaxFloat lifetime) {
    return engine::Template(name, [name, duration, lifetime](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& root = s.CreateObject(name);
        engine::ParticleEffect& fx = root.AddComponent<engine::ParticleEffect>();
        fx.duration = duration;
        fx.startLifetime = lifetime;
        return root;
    });
}

// The objects of the active scene with this name, in hierarchy order.
std::vector<engine::GameObject*> Named(engine::Engine& engine, const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* root : engine.ActiveScene().Roots())
        root->gameObject().Walk(true, [&](const engine::GameObject& o) {
            // The walk hands out const objects; the cast gives callers back the mutable access
            // they already have through the engine.
            if (o.GetName() == name) out.push_back(const_cast<engine::GameObject*>(&o));
            return true;
        });
    return out;
}

// Frames of a quarter second (exact in binary) until the copy goes; how many it took.
int FramesUntilGone(RunFixture& f, const engine::Ref<engine::GameObject>& copy) {
    int frames = 0;
    while (copy && frames < 100) {
        f.Frames(1, 0.25f);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(VFXManager, PlaysOneCopyAndDestroysItAfterTheDurationAndTheLongestLifetime) {
    struct Case {
        float duration;
        engine::MinMaxFloat lifetime;
        int frames;  // of 0.25 s
    };
    // The frame count is the duration plus the longest lifetime, divided by 0.25. The first case
    // gives (1 + 2) / 0.25 = 12; counting with the shortest lifetime would give 6, so the range
    // shows which end is used.
    const Case cases[] = {
        {1.0f, engine::MinMaxFloat::Range(0.5f, 2.0f), 12},  // 3 s
        {0.5f, engine::MinMaxFloat::Constant(1.0f), 6},      // 1.5 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        RunFixture f;
        f.Load();
        f.vfxManager->_VfxList = {Effect("Burst", c.duration, c.lifetime)};
        f.vfxManager->PlayVFX("Burst", {1, 2, 3}, nullptr);
        const std::vector<engine::GameObject*> copies = Named(f.engine, "Burst");
        ASSERT_EQ(copies.size(), 1u);
        // A tracked reference rather than the raw pointer, since the copy is destroyed while the
        // test still holds it.
        engine::Ref<engine::GameObject> copy = copies[0];
        EXPECT_EQ(copy->transform().Parent(), nullptr);
        EXPECT_EQ(copy->transform().Position(), glm::vec3(1, 2, 3));
        EXPECT_EQ(copy->transform().Rotation(), glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(copy->GetComponent<engine::ParticleEffect>()->IsPlaying());
        EXPECT_EQ(FramesUntilGone(f, copy), c.frames);
    }
}

TEST(VFXManager, FindsTheFirstTemplateOfExactlyThatName) {
    RunFixture f;
    f.Load();
    // Taken before the failed lookups, so that the same count afterwards proves a miss creates no
    // object.
    const std::size_t objects = f.engine.ActiveScene().ObjectCount();
    // Differs from the authored "EnemyDead" only in case, so a lookup that ignored case would find
    // it and log no warning.
    f.vfxManager->PlayVFX("enemydead", {0, 0, 0}, nullptr);
    f.vfxManager->PlayVFX("Nothing", {0, 0, 0}, nullptr);
    EXPECT_EQ(f.log().CountLines(engine::LogLevel::Warning, "VFX with name enemydead not found!"), 1u);
    EXPECT_EQ(f.log().CountLines(engine::LogLevel::Warning, "VFX with name Nothing not found!"), 1u);
    EXPECT_EQ(f.engine.ActiveScene().ObjectCount(), objects);

    // The empty template in front must be passed over without ending the search. The two twins
    // share a name and differ in duration, so the 2.0 read from the copy tells that the earlier
    // entry was used.
    f.vfxManager->_VfxList = {engine::Template(), Effect("Twin", 2.0f, engine::MinMaxFloat::Constant(1.0f)),
                              Effect("Twin", 0.25f, engine::MinMaxFloat::Constant(0.25f))};
    f.vfxManager->PlayVFX("Twin", {0, 0, 0}, nullptr);
    const std::vector<engine::GameObject*> copies = Named(f.engine, "Twin");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->GetComponent<engine::ParticleEffect>()->Duration(), 2.0f);
}

TEST(VFXManager, ACopyUnderAParentFollowsItAndEveryCallMakesItsOwnCopy) {
    RunFixture f;
    f.Load();
    engine::GameObject& player = f.player->gameObject();
    // The position handed to PlayVFX is in world space even when a parent is given: the copy must
    // stand at this point, not at this offset from the player.
    const glm::vec3 above = player.transform().Position() + glm::vec3(0, 1.5f, 0);
    f.vfxManager->PlayVFX("Heal", above, &player.transform());
    f.vfxManager->PlayVFX("Heal", above, &player.transform());
    f.vfxManager->PlayVFX("EnemyDead", {4, 0, 4}, nullptr);
    const std::vector<engine::GameObject*> heals = Named(f.engine, "Heal");
    ASSERT_EQ(heals.size(), 2u);
    EXPECT_NE(heals[0], heals[1]);
    EXPECT_EQ(heals[0]->transform().Parent(), &player.transform());
    EXPECT_EQ(heals[0]->transform().Position(), above);
    // Moving only the parent must carry the copy by the same 2 units, which shows that it is
    // attached and not merely placed there.
    player.transform().Translate({2, 0, 0});
    EXPECT_EQ(heals[1]->transform().Position(), above + glm::vec3(2, 0, 0));
    ASSERT_EQ(Named(f.engine, "EnemyDead").size(), 1u);
}

TEST(VFXManager, TheGamesEffectsAreAuthoredAndEachCopyGoes) {
    RunFixture f;
    f.Load();
    // References are kept because each copy is expected to be destroyed before the final check,
    // where a raw pointer would dangle.
    std::vector<engine::Ref<engine::GameObject>> copies;
    for (const char* name : {"EnemyDead", "HitPlayer", "Heal", "HealVampirism"}) {
        f.vfxManager->PlayVFX(name, {0, 1, 0}, nullptr);
        const std::vector<engine::GameObject*> found = Named(f.engine, name);
        ASSERT_EQ(found.size(), 1u) << name;
        copies.push_back(found[0]);
    }
    f.Frames(12, 0.25f);  // every effect is over within 3 s
    for (const auto& copy : copies) EXPECT_FALSE(copy);
    // An unknown effect name is logged as a warning, so a clean log also confirms that all four
    // names were found. Any other warning during the run fails here too.
    for (const engine::LogLine& line : f.log().Captured())
        EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
}
