// Jugs and the scatterer: how many orbs and coins a jug releases (at levels 1 and 3, and the
// coin counts' distribution on a seeded source), where they land and how they go on, one use
// only, a pool that hands out nothing; and the scatterer's count, its misses and its two
// attempts per frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "JugSpawner/Jug.h"
#include "JugSpawner/JugChestSpawner.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/EnvironmentScaner.h"
#include "PlayerFixture.h"
#include "SceneFixture.h"
#include "content/LootTemplates.h"
#include "content/RunLevel.h"
#include "content/Scenes.h"
#include "engine/physics/BoxCollider.h"

using gametest::PlayerRun;

namespace {

// Scripted draws of a jug: Value() from values, then the seeded source; RangeInt from bounds,
// the last one repeated (the seeded source without bounds); every point inside the unit circle
// at the circle's edge, going round.
class JugDraws : public engine::Random {
public:
    float Value() override {
        if (_values.empty()) return Random::Value();
        const float v = _values.front();
        _values.erase(_values.begin());
        return v;
    }
    int RangeInt(int min, int maxExclusive) override {
        ++intDraws;
        return _bounds.empty() ? Random::RangeInt(min, maxExclusive) : static_cast<int>(Next(_bounds));
    }
    glm::vec2 InsideUnitCircle() override {
        if (!scriptCircle) return Random::InsideUnitCircle();
        const float a = 0.7f * static_cast<float>(++_points);
        return {std::cos(a), std::sin(a)};
    }
    void Script(std::vector<float> values, std::vector<float> bounds) {
        _values = std::move(values);
        _bounds = std::move(bounds);
        intDraws = 0;
    }
    int intDraws = 0;
    bool scriptCircle = true;

private:
    static float Next(std::vector<float>& list) {
        const float v = list.front();
        if (list.size() > 1) list.erase(list.begin());
        return v;
    }
    std::vector<float> _values;
    std::vector<float> _bounds;
    int _points = 0;
};

struct JugRun {
    JugRun() {
        auto draws = std::make_unique<JugDraws>();
        random = draws.get();
        run.engine.SetRandom(std::move(draws));
        run.Load();
        run.Frames(1);
        spawner = run.scene().GetContainer().Resolve<SpawnManager>();
    }
    Jug& MakeJug(const glm::vec3& at) {
        return *run.scene()
                    .GetContainer()
                    .Instantiate(content::JugTemplate(), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
                    .GetComponent<Jug>();
    }
    // Breaks a jug at `at` with the scripted draws; the orbs and coins now in play.
    std::array<std::size_t, 2> Break(const glm::vec3& at, std::vector<float> values, std::vector<float> bounds) {
        const std::size_t orbs = spawner->Orbs().ActiveCount();
        const std::size_t coins = spawner->Coins().ActiveCount();
        random->Script(std::move(values), std::move(bounds));
        MakeJug(at).Interact(run.player->gameObject());
        return {spawner->Orbs().ActiveCount() - orbs, spawner->Coins().ActiveCount() - coins};
    }
    PlayerRun run;
    JugDraws* random = nullptr;
    SpawnManager* spawner = nullptr;
};

constexpr glm::vec3 kFar{50.0f, 0.0f, 0.0f};  // beyond the scanner's reach

}  // namespace

TEST(Jug, OrbsAreFiveToNineTimesTheLevelAndCoinsFiveToNineEachBoundDrawnAfresh) {
    struct Row {
        float value;  // at most 0.3: orbs
        int level;
        std::vector<float> bounds;
        std::size_t orbs;
        std::size_t coins;
    };
    const Row rows[] = {
        {0.3f, 1, {5}, 5, 0},       {0.0f, 1, {9}, 9, 0},   {0.3f, 3, {5}, 15, 0},
        {0.1f, 3, {9}, 27, 0},      {0.31f, 1, {5}, 0, 5},  {1.0f, 3, {9}, 0, 9},  // coins ignore the level
        {0.5f, 1, {9, 9, 9, 9, 9, 5}, 0, 5},  // stops at the first bound that does not exceed the count
    };
    for (const Row& row : rows) {
        JugRun f;
        f.run.stats->AddExp(row.level == 3 ? 121.0f + 144.0f : 0.0f);
        ASSERT_EQ(f.run.stats->CurrentLevel(), row.level);
        const auto released = f.Break(kFar, {row.value}, row.bounds);
        EXPECT_EQ(released[0], row.orbs) << row.value << " " << row.level;
        EXPECT_EQ(released[1], row.coins) << row.value << " " << row.level;
    }
}

TEST(Jug, CoinCountsFollowTheFreshBoundsOnASeededSource) {
    JugRun f;
    f.random->scriptCircle = false;
    constexpr int kJugs = 2000;
    std::array<int, 10> counts{};
    for (int i = 0; i < kJugs; ++i) {
        const std::size_t coins = f.Break(kFar, {1.0f}, {})[1];
        ASSERT_GE(coins, 5u);
        ASSERT_LE(coins, 9u);
        ++counts[coins];
        for (const auto& coin : std::vector<engine::Ref<Coin>>(f.spawner->Coins().Active()))
            if (Coin* c = coin.Get()) f.spawner->ReturnCuprumCoin(*c);
    }
    // 1/5, 8/25, 36/125, 96/625 and 24/625, within four standard deviations.
    const double expected[] = {1.0 / 5, 8.0 / 25, 36.0 / 125, 96.0 / 625, 24.0 / 625};
    for (int n = 5; n <= 9; ++n) {
        const double p = expected[n - 5];
        const double sigma = std::sqrt(kJugs * p * (1.0 - p));
        EXPECT_NEAR(counts[static_cast<std::size_t>(n)], kJugs * p, 4.0 * sigma) << n;
    }
}

TEST(Jug, PickupsLandWithinThreeUnitsAtItsHeightOrbsLieAndCoinsFlyWhereverThePlayerIs) {
    JugRun f;
    const glm::vec3 at{40.0f, 2.0f, -30.0f};
    f.Break(at, {0.2f}, {6});
    f.Break(at, {0.9f}, {6});
    std::vector<Exp*> orbs;
    for (const auto& o : f.spawner->Orbs().Active()) orbs.push_back(o.Get());
    std::vector<Coin*> coins;
    for (const auto& c : f.spawner->Coins().Active()) coins.push_back(c.Get());
    ASSERT_EQ(orbs.size(), 6u);
    ASSERT_EQ(coins.size(), 6u);
    for (engine::Component* p : std::vector<engine::Component*>(orbs.begin(), orbs.end())) {
        const glm::vec3 q = p->transform().Position();
        EXPECT_FLOAT_EQ(q.y, at.y);
        EXPECT_LE(glm::length(glm::vec2(q.x - at.x, q.z - at.z)), 3.0f + 1e-4f);
    }
    for (Coin* c : coins) {
        EXPECT_FLOAT_EQ(c->transform().Position().y, at.y);
        EXPECT_TRUE(c->IsLocked());
    }
    // The coins wait at most 0.8 s and then fly the 50 units to the player in a second.
    f.run.Frames(120);
    for (Exp* o : orbs) EXPECT_FALSE(o->IsLocked());
    EXPECT_EQ(f.spawner->Coins().ActiveCount(), 0u);
    EXPECT_EQ(f.run.scene().GetContainer().Resolve<MoneyManager>()->CuprumCoins(), 6);
}

TEST(Jug, AJugUsedOnceCannotBeUsedAgainEvenInTheFrameBeforeItGoes) {
    JugRun f;
    Jug& jug = f.MakeJug({1.0f, 0.0f, 0.0f});
    f.run.Frames(1);
    f.random->Script({0.9f}, {5});
    jug.Interact(f.run.player->gameObject());
    EXPECT_TRUE(jug.IsInteracted());
    EXPECT_EQ(f.spawner->Coins().ActiveCount(), 5u);
    jug.Interact(f.run.player->gameObject());
    f.run.parts.scanner->PressButtonInteract();
    EXPECT_EQ(f.spawner->Coins().ActiveCount(), 5u);
    f.run.Frames(1);
    EXPECT_EQ(f.run.Count("Jug"), 0);
}

TEST(Jug, APoolThatHandsOutNothingShortensTheReleaseWhileTheCountGoesOn) {
    JugRun f;
    f.spawner->_ExpTemplate = engine::Template();
    const auto released = f.Break(kFar, {0.1f}, {7});
    EXPECT_EQ(released[0], 0u);
    EXPECT_EQ(f.random->intDraws, 8);  // a bound before each of seven passes and the last
}

namespace {

// A scatter over ground under the disc's centre only: with missFirst, the first point of all
// lies beyond it.
class ScatterDraws : public engine::Random {
public:
    explicit ScatterDraws(bool missFirst) : _miss(missFirst) {}
    glm::vec2 InsideUnitCircle() override {
        ++points;
        if (_miss) {
            _miss = false;
            return {1.0f, 0.0f};
        }
        return {0.0f, 0.0f};
    }
    int points = 0;

private:
    bool _miss;
};

}  // namespace

TEST(Scatterer, TwoAttemptsAFrameUntilFiveHundredStandMissesNotCounted) {
    struct Row {
        bool missFirst;
        int placed;
        int frames;  // frames after the first pass, which runs at once, until the routine ends
    };
    for (const Row row : {Row{false, 500, 250}, Row{true, 501, 251}}) {
        engine::Runtime runtime(gametest::Headless());
        engine::Engine& engine = runtime.GetEngine();
        auto draws = std::make_unique<ScatterDraws>(row.missFirst);
        ScatterDraws* random = draws.get();
        engine.SetRandom(std::move(draws));
        JugChestSpawner* spawner = nullptr;
        engine.RegisterScene("Scatter", [&](engine::Scene& s) {
            engine::GameObject& ground = s.CreateObject("Ground");
            ground.SetLayer(content::kGroundLayer);
            ground.AddComponent<engine::BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f)).SetCenter({0.0f, -0.5f, 0.0f});
            engine::GameObject& above = s.CreateObject("Roof");  // not on the mask
            above.transform().SetPosition({0.0f, 5.0f, 0.0f});
            above.AddComponent<engine::BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
            engine::GameObject& spot = s.CreateObject("Spot");
            spot.transform().SetPosition({0.0f, 10.0f, 0.0f});
            spot.transform().SetLocalScale(glm::vec3(50.0f));
            auto marker = [](const char* name) {
                return engine::Template(name, [name](engine::Scene& scene) -> engine::GameObject& {
                    return scene.CreateObject(name);
                });
            };
            spawner = &s.CreateObject("Scatterer").AddComponent<JugChestSpawner>();
            spawner->_JugTemplate = marker("TestJug");
            spawner->_ChestTemplate = marker("TestChest");
            spawner->_SpawnPos = &spot.transform();
            spawner->_GroundMask = engine::LayerBit(content::kGroundLayer);
        });
        engine.LoadSceneNow("Scatter");
        EXPECT_EQ(random->points, 2);  // the first pass, at once
        int frames = 0;
        int last = spawner->Placed();
        while (!spawner->Done() && frames < 1000) {
            runtime.StepFrames(1, 0.02f);
            ++frames;
            EXPECT_LE(spawner->Placed() - last, 2);
            last = spawner->Placed();
        }
        EXPECT_EQ(spawner->Placed(), row.placed);
        EXPECT_EQ(frames, row.frames);
        EXPECT_EQ(random->points, 2 * row.frames);  // the last frame only finds the count reached
        int objects = 0;
        for (engine::Transform* root : engine.ActiveScene().Roots()) {
            const std::string& name = root->gameObject().GetName();
            if (name == "TestJug" || name == "TestChest") {
                ++objects;
                EXPECT_FLOAT_EQ(root->Position().y, 0.0f);  // on the ground, under the roof
            }
        }
        EXPECT_EQ(objects, row.placed);
    }
}

TEST(Scatterer, InTheLevelNothingLandsNearAStartOrInAnythingSolid) {
    for (const std::uint64_t seed : {1u, 7u, 2026u}) {
        SCOPED_TRACE(seed);
        gametest::SceneFixture f(seed);
        f.engine.LoadSceneNow(content::kRunScene);
        const JugChestSpawner& spawner = f.Get<JugChestSpawner>("JugChestSpawner");
        for (int frame = 0; frame < 400 && !spawner.Done(); ++frame) f.Frames(1);
        ASSERT_TRUE(spawner.Done());

        std::vector<glm::vec3> starts;
        f.Object("Level")->Walk(true, [&](const engine::GameObject& o) {
            if (o.GetName() == "SpawnPoint") starts.push_back(o.transform().Position());
            return true;
        });
        ASSERT_EQ(starts.size(), 5u);
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(f.engine);
        int placed = 0;
        for (engine::Transform* root : f.engine.ActiveScene().Roots()) {
            const std::string& name = root->gameObject().GetName();
            if (name != "Jug" && name != "SampleChest") continue;
            ++placed;
            const glm::vec3 at = root->Position();
            EXPECT_EQ(at.y, 0.0f) << name << " off the flat ground at " << at.x << ", " << at.z;
            for (const glm::vec3& start : starts)
                EXPECT_GE(glm::length(glm::vec2(at.x - start.x, at.z - start.z)),
                          content::kStartClearance + content::kLootReach)
                    << name << " at " << at.x << ", " << at.z;
            // Nothing solid within the object's reach, just above the ground it stands on.
            const glm::vec3 middle = at + glm::vec3(0.0f, content::kLootReach + 0.01f, 0.0f);
            for (const engine::Collider* solid : physics.OverlapSphere(middle, content::kLootReach, content::kSolidLayers))
                ADD_FAILURE() << name << " at " << at.x << ", " << at.z << " stands in "
                              << solid->gameObject().GetName();
        }
        EXPECT_EQ(placed, spawner.Placed());
        EXPECT_GE(placed, JugChestSpawner::kTarget);
    }
}
