// The crowd's reserve: which place each enemy takes, and which comes out first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Enemies/EnemyReserve.h"
#include "Enemies/MiliEnemy.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace {

struct Reserve : ::testing::Test {
    Reserve() : engine(1, false) {
        engine.RegisterScene("S", [this](engine::Scene& s) {
            for (int i = 0; i < 6; ++i) enemies.push_back(&s.CreateObject("E" + std::to_string(i)).AddComponent<MiliEnemy>());
        });
        engine.LoadSceneNow("S");
    }
    // The enemies in place order, as indices into enemies ("-" for a free place).
    std::string Places() const {
        std::string out;
        for (int place = 0; place < 8; ++place) {
            char c = '-';
            for (std::size_t i = 0; i < enemies.size(); ++i)
                if (reserve.PlaceOf(*enemies[i]) == place) c = static_cast<char>('0' + i);
            out += c;
        }
        while (!out.empty() && out.back() == '-') out.pop_back();
        return out;
    }
    engine::Engine engine;
    std::vector<EnemyBase*> enemies;
    EnemyReserve reserve;
};

}  // namespace

TEST_F(Reserve, AnAddedEnemyTakesTheLatestFreedPlaceThenTheNextNewOne) {
    // Each step: '+n' adds enemy n, '-n' removes it; then the places and the lowest enemy.
    struct Step {
        const char* op;
        const char* places;
        int lowest;  // -1: empty
    };
    const std::vector<Step> steps{
        {"+0", "0", 0},      {"+1", "01", 0},     {"+2", "012", 0},    {"+3", "0123", 0},
        {"-1", "0-23", 0},   {"-0", "--23", 2},   {"+4", "4-23", 4},   // the latest freed place: 0
        {"+5", "4523", 4},  {"+1", "45231", 4},  {"-2", "45-31", 4},  {"+0", "45031", 4},
        {"+0", "45031", 4},  // already held: nothing changes
        {"-3", "450-1", 4},  {"-3", "450-1", 4},  // absent: nothing changes
        // The lowest place leaves and leaves again; then places below the lowest come back.
        {"-4", "-50-1", 5},  {"-5", "--0-1", 0},  {"+3", "-30-1", 3},  {"+4", "430-1", 4},
        {"-0", "43--1", 4},  {"-4", "-3--1", 3},  {"-3", "----1", 1},  {"+2", "-2--1", 2},
    };
    for (const Step& s : steps) {
        EnemyBase& e = *enemies[static_cast<std::size_t>(s.op[1] - '0')];
        if (s.op[0] == '+')
            reserve.Add(e);
        else
            reserve.Remove(e);
        EXPECT_EQ(Places(), s.places) << s.op;
        EnemyBase* lowest = reserve.Lowest();
        EXPECT_EQ(lowest, s.lowest < 0 ? nullptr : enemies[static_cast<std::size_t>(s.lowest)]) << s.op;
    }
    EXPECT_EQ(reserve.Count(), 2u);
}

TEST_F(Reserve, AnEmptiedReserveForgetsItsPlaces) {
    for (int i : {0, 1, 2}) reserve.Add(*enemies[static_cast<std::size_t>(i)]);
    for (int i : {1, 0, 2}) reserve.Remove(*enemies[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(reserve.Empty());
    EXPECT_EQ(reserve.Lowest(), nullptr);
    // Freed places 1 and 0 are forgotten: the next enemies take places 0, 1 in order.
    reserve.Add(*enemies[3]);
    reserve.Add(*enemies[4]);
    EXPECT_EQ(Places(), "34");
}

TEST_F(Reserve, AnEnemyDestroyedWhileHeldIsNoLongerHeldAndItsPlaceStaysTaken) {
    for (int i : {0, 1, 2}) reserve.Add(*enemies[static_cast<std::size_t>(i)]);
    engine::Ref<EnemyBase> first = enemies[0];
    engine.Destroy(enemies[0]->gameObject());
    engine.BeginFrame();
    engine.EndFrame();
    ASSERT_EQ(first.Get(), nullptr);
    enemies.erase(enemies.begin());  // "0" is now the enemy that was "1"
    EXPECT_EQ(reserve.Lowest(), enemies[0]);
    EXPECT_EQ(Places(), "-01");
    // Its place is not free: a removed enemy's place is the one taken next.
    reserve.Remove(*enemies[1]);
    reserve.Add(*enemies[2]);
    EXPECT_EQ(Places(), "-02");
}
