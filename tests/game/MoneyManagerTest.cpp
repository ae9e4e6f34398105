// MoneyManager: the two balances, their labels, spends that cannot be paid and negative amounts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EnemyFixture.h"

using gametest::EnemyFixture;

// The rows form one sequence on a single wallet, so each starts from the balances, label texts and
// warning count the row before it left. Inserting or reordering a row shifts what all later rows
// expect.
TEST(MoneyManager, BalancesAndLabelsFollowEveryChangeAndARefusedOneChangesNothing) {
    EnemyFixture f;
    f.LoadEnemies({}, {});
    MoneyManager& w = *f.wallet;
    engine::Text& silverLabel = *w._SilverCoinsText;
    engine::Text& cuprumLabel = *w._CuprumCoinsText;
    // A text that is no number shows whether a label was written at all. The refused first spend
    // leaves both as they are, while adding 1 copper turns the silver label to "0" too, so one
    // successful change rewrites both labels.
    silverLabel.SetText("authored");
    cuprumLabel.SetText("authored");
    struct Row {
        const char* op;
        std::function<bool(MoneyManager&)> apply;  // the result of a spend; true for an add
        bool result;
        int silver, cuprum;
        const char* silverText;
        const char* cuprumText;
        // The log is not cleared between rows, so this is a running total: the four negative
        // amounts take it from 0 to 4, and a merely unaffordable spend adds nothing.
        std::size_t warnings;  // warnings so far
    };
    // Copper goes 1, then 1 + 4 = 5. Spending 6 is refused whole, with no partial payment, and
    // spending 5 is allowed because a balance may reach exactly zero. A spend of 0 succeeds even
    // on an empty wallet.
    const std::vector<Row> rows{
        {"spend 1 copper from nothing", [](MoneyManager& m) { return m.SpendCuprumCoins(1); }, false, 0, 0,
         "authored", "authored", 0},
        {"add 1 copper", [](MoneyManager& m) { m.AddCuprumCoins(1); return true; }, true, 0, 1, "0", "1", 0},
        {"add 2 silver", [](MoneyManager& m) { m.AddSilverCoins(2); return true; }, true, 2, 1, "2", "1", 0},
        {"add 4 copper", [](MoneyManager& m) { m.AddCuprumCoins(4); return true; }, true, 2, 5, "2", "5", 0},
        {"spend 6 copper", [](MoneyManager& m) { return m.SpendCuprumCoins(6); }, false, 2, 5, "2", "5", 0},
        {"spend 5 copper", [](MoneyManager& m) { return m.SpendCuprumCoins(5); }, true, 2, 0, "2", "0", 0},
        {"spend 2 silver", [](MoneyManager& m) { return m.SpendSilverCoins(2); }, true, 0, 0, "0", "0", 0},
        {"add -3 copper", [](MoneyManager& m) { m.AddCuprumCoins(-3); return true; }, true, 0, 0, "0", "0", 1},
        {"add -1 silver", [](MoneyManager& m) { m.AddSilverCoins(-1); return true; }, true, 0, 0, "0", "0", 2},
        {"spend -2 copper", [](MoneyManager& m) { return m.SpendCuprumCoins(-2); }, false, 0, 0, "0", "0", 3},
        {"spend -2 silver", [](MoneyManager& m) { return m.SpendSilverCoins(-2); }, false, 0, 0, "0", "0", 4},
        {"spend 0 copper", [](MoneyManager& m) { return m.SpendCuprumCoins(0); }, true, 0, 0, "0", "0", 4},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.apply(w), r.result) << r.op;
        EXPECT_EQ(w.SilverCoins(), r.silver) << r.op;
        EXPECT_EQ(w.CuprumCoins(), r.cuprum) << r.op;
        EXPECT_EQ(silverLabel.GetText(), r.silverText) << r.op;
        EXPECT_EQ(cuprumLabel.GetText(), r.cuprumText) << r.op;
        EXPECT_EQ(gametest::WarningCount(f.log()), r.warnings) << r.op;
    }
    EXPECT_TRUE(f.log().HasLine(engine::LogLevel::Warning,
                                "MoneyManager: a negative amount of coins cannot be added; nothing changes"));
    EXPECT_TRUE(f.log().HasLine(engine::LogLevel::Warning,
                                "MoneyManager: a negative amount of coins cannot be spent; nothing changes"));
}

TEST(MoneyManager, EveryRunStartsWithAnEmptyWallet) {
    EnemyFixture f;
    f.LoadEnemies({}, {});
    // Without these coins the zero after the load would prove nothing, since the copper balance
    // would have been zero anyway.
    f.wallet->AddCuprumCoins(7);
    f.engine.LoadSceneNow("Run");
    EXPECT_EQ(f.wallet->CuprumCoins(), 0);
    EXPECT_EQ(f.wallet->SilverCoins(), 0);
}
