// SpawnManager: the enemies it makes, and the orb and coin pools: growth by 200, returns, dead
// entries, and pickups that give themselves back during the frame step.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyFixture.h"

using gametest::EnemyFixture;

TEST(SpawnManager, MakesTenEnemiesOfEveryListedTypeInactiveIntoTheReserve) {
    const struct {
        const char* name;
        int typesListed;  // typeA, then typeB, then typeA again
        std::size_t made;
    } rows[] = {{"none", 0, 0}, {"one", 1, 10}, {"two", 2, 20}, {"one listed twice", 3, 30}};
    for (const auto& r : rows) {
        EnemyFixture f;
        std::vector<const EnemySO*> types;
        const EnemySO* order[] = {&f.typeA, &f.typeB, &f.typeA};
        for (int i = 0; i < r.typesListed; ++i) types.push_back(order[i]);
        f.LoadEnemies(types);
        EXPECT_EQ(f.crowd->ReserveCount(), r.made) << r.name;
        for (EnemyBase* e : f.ReserveInOrder()) {
            EXPECT_FALSE(e->gameObject().ActiveSelf()) << r.name;
            EXPECT_TRUE(e->IsInited()) << r.name;
            EXPECT_EQ(e->transform().Position(), f.spawner->transform().Position()) << r.name;
        }
    }
}

TEST(SpawnManager, APoolGrowsByTwoHundredOnlyWhenAGetFindsItEmpty) {
    EnemyFixture f;
    f.LoadEnemies({});
    SpawnManager& s = *f.spawner;
    EXPECT_EQ(s.Orbs().PooledCount() + s.Orbs().ActiveCount(), 0u);
    Exp* first = s.GetExp();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().ActiveSelf());
    EXPECT_EQ(s.Orbs().PooledCount(), 199u);
    EXPECT_EQ(s.Orbs().ActiveCount(), 1u);
    for (int i = 0; i < 199; ++i) ASSERT_NE(s.GetExp(), nullptr);
    EXPECT_EQ(s.Orbs().PooledCount(), 0u);
    ASSERT_NE(s.GetExp(), nullptr);  // the 201st
    EXPECT_EQ(s.Orbs().PooledCount(), 199u);
    EXPECT_EQ(s.Orbs().ActiveCount(), 201u);

    // Coins the same, in their own pool.
    Coin* coin = s.GetCuprumCoin();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(s.Coins().PooledCount(), 199u);

    // A second return, or a return of a pooled pickup, changes nothing.
    s.ReturnExp(*first);
    EXPECT_FALSE(first->gameObject().ActiveSelf());
    EXPECT_EQ(s.Orbs().PooledCount(), 200u);
    s.ReturnExp(*first);
    EXPECT_EQ(s.Orbs().PooledCount(), 200u);
    EXPECT_EQ(s.Orbs().ActiveCount(), 200u);
}

TEST(SpawnManager, ADeadEntryIsDroppedAndThePoolGrowsWhenNoLiveOneIsLeft) {
    EnemyFixture f;
    f.LoadEnemies({});
    SpawnManager& s = *f.spawner;
    Exp* kept = s.GetExp();
    ASSERT_NE(kept, nullptr);
    // Something destroys some pooled orbs: the next Gets skip them.
    std::vector<Exp*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(s.GetExp());
    for (Exp* e : taken) s.ReturnExp(*e);
    for (Exp* e : taken) f.engine.Destroy(e->gameObject());
    Exp* next = s.GetExp();
    ASSERT_NE(next, nullptr);
    for (Exp* e : taken) EXPECT_NE(next, e);
    EXPECT_EQ(s.Orbs().PooledCount(), 195u);
    f.Frames(1);  // the destroyed orbs are freed

    // Every pooled orb gone: the pool grows again rather than jamming.
    std::vector<Exp*> rest;
    while (s.Orbs().PooledCount() > 0) rest.push_back(s.GetExp());
    for (Exp* e : rest) s.ReturnExp(*e);
    for (Exp* e : rest) f.engine.Destroy(e->gameObject());
    Exp* grown = s.GetExp();
    ASSERT_NE(grown, nullptr);
    EXPECT_FALSE(grown->gameObject().IsDestroying());
    EXPECT_EQ(s.Orbs().PooledCount(), 199u);
    f.Frames(1);
}

TEST(SpawnManager, PickupsThatArriveDuringTheStepAreCreditedOnceAndGoBackToTheirPool) {
    EnemyFixture f;
    f.LoadEnemies({}, {"Player"});
    SpawnManager& s = *f.spawner;
    // Three orbs and a coin of each kind, started and right next to the player.
    std::vector<Exp*> orbs;
    for (int i = 0; i < 3; ++i) {
        Exp* orb = s.GetExp();
        orb->Init();
        orb->transform().SetPosition({0.5f, 0.0f, 0.0f});
        orb->TakeExp();
        orbs.push_back(orb);
    }
    Coin* cuprum = s.GetCuprumCoin();
    Coin* silver = s.GetCuprumCoin();
    silver->_CoinType = CoinType::Silver;
    for (Coin* c : {cuprum, silver}) {
        c->Init();
        c->transform().SetPosition({0.0f, 0.0f, 0.5f});
        c->TakeCoin();
    }
    f.Frames(45);  // past the longest take-off wait; each lands in its first flying frame
    EXPECT_EQ(f.stats->CurrentExp(), 30.0f);
    EXPECT_EQ(f.wallet->CuprumCoins(), 1);
    EXPECT_EQ(f.wallet->SilverCoins(), 1);
    EXPECT_EQ(s.Orbs().ActiveCount(), 0u);
    EXPECT_EQ(s.Orbs().PooledCount(), 200u);
    // Both coins, whatever their kind, are back in the one coin pool.
    EXPECT_EQ(s.Coins().ActiveCount(), 0u);
    EXPECT_EQ(s.Coins().PooledCount(), 200u);
    for (Exp* orb : orbs) EXPECT_FALSE(orb->gameObject().ActiveSelf());
}
