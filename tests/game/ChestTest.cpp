// World chests and the chest window: the price (exactly enough, one coin short, the raise), the
// sign's colour, the window's steps and roulette on real time while paused, what take, cancel
// and banish do, and the decided faults: no chest item, an item the inventory would refuse, a
// short list of rarity effects, a roulette with one item, and one window at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Chest/ChestUI.h"
#include "Chest/SampleChest.h"
#include "Inventory/Inventory.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/EnvironmentScaner.h"
#include "PlayerFixture.h"
#include "ScriptedDraws.h"
#include "Artifacts/ArtifactSO.h"
#include "WeaponFixture.h"
#include "content/LootTemplates.h"
#include "engine/render/Outline.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

using gametest::PlayerRun;
using gametest::ScriptedDraws;
using gametest::TestItems;

namespace {

// A frame of real time that sums exactly, so the window's waits end on known frames.
constexpr float kFrame = 1.0f / 64.0f;
// Rarity draws that give Common and Legendary at no luck.
constexpr float kCommon = 10.0f;
constexpr float kLegendary = 100.0f;

// A run on flat ground with the character at the origin holding "Sword", a catalog the test
// makes (by default three artifacts that chests give) and a random source scripted once armed.
struct ChestRun {
    explicit ChestRun(const std::function<void(ChestRun&)>& catalog = {}) {
        sword = &items.Weapon("Sword", 12);
        run.so.StartingWeapon = sword;
        if (catalog) {
            catalog(*this);
        } else {
            for (const char* name : {"Pearl", "Feather", "Compass"}) ChestItem(items.Artifact(name));
        }
        run.setup.items = offered;
        auto scripted = std::make_unique<ScriptedDraws>(std::vector<int>{}, std::vector<float>{}, false);
        draws = scripted.get();
        run.engine.SetRandom(std::move(scripted));
        run.Load();
        run.Frames(1, kFrame);
        engine::Container& c = run.scene().GetContainer();
        window = c.Resolve<ChestUI>();
        wallet = c.Resolve<MoneyManager>();
        gameManager = run.gameManager.Get();
        scanner = run.parts.scanner.Get();
        inventory = run.parts.inventory.Get();
    }
    EntitySO& ChestItem(EntitySO& item) {
        item.Source = {ItemSource::Chest};
        offered.push_back(&item);
        return item;
    }
    SampleChest& Chest(const glm::vec3& at) {
        engine::GameObject& o =
            run.scene().GetContainer().Instantiate(content::ChestTemplate(), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return *o.GetComponent<SampleChest>();
    }
    // One frame (a scan), then the interact button's press.
    void Use() {
        Frames(1);
        scanner->PressButtonInteract();
    }
    void Frames(int n) { run.Frames(n, kFrame); }
    bool Paused() { return run.engine.GetTime().TimeScale() == 0.0f; }
    // Frames until the window reveals its content (at most max); how many it took.
    int UntilRevealed(int max = 1000) {
        for (int i = 1; i <= max; ++i) {
            Frames(1);
            if (window->_ActionButtons->ActiveSelf()) return i;
        }
        return -1;
    }
    std::vector<int> ShownEffects() {
        std::vector<int> shown;
        for (std::size_t i = 0; i < window->_RarityVFX.size(); ++i)
            if (window->_RarityVFX[i]->ActiveSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    int Warnings() { return static_cast<int>(gametest::WarningCount(run.log())); }

    TestItems items;  // before the run: the run's objects point at the definitions
    std::vector<const EntitySO*> offered;
    PlayerRun run;
    WeaponSO* sword = nullptr;
    ScriptedDraws* draws = nullptr;
    ChestUI* window = nullptr;
    MoneyManager* wallet = nullptr;
    GameManager* gameManager = nullptr;
    EnvironmentScaner* scanner = nullptr;
    Inventory* inventory = nullptr;
};

float LidAngle(const SampleChest& chest) {
    return engine::math::QuatToEuler(chest._ChestCover->LocalRotation()).x;
}

}  // namespace

TEST(WorldChest, ExactlyThePriceOpensItAndLeavesNothingOneCoinLessDoesNothingAndCanBeRetried) {
    ChestRun f;
    SampleChest& chest = f.Chest({1.0f, 0.0f, 0.0f});
    f.wallet->AddCuprumCoins(29);
    f.Use();
    EXPECT_FALSE(chest.IsInteracted());
    EXPECT_EQ(f.wallet->CuprumCoins(), 29);
    EXPECT_FALSE(f.window->IsOpen());
    EXPECT_FALSE(f.Paused());
    EXPECT_EQ(f.run.stats->ChestOpenCost(), 30);

    f.wallet->AddCuprumCoins(1);
    f.Use();
    EXPECT_TRUE(chest.IsInteracted());
    EXPECT_EQ(f.wallet->CuprumCoins(), 0);
    EXPECT_EQ(f.wallet->_CuprumCoinsText->GetText(), "0");
    EXPECT_TRUE(f.window->IsOpen());
    EXPECT_TRUE(f.Paused());
    EXPECT_EQ(f.run.stats->ChestOpenCost(), 44);
    // The lid swings up on real time while paused, and the used chest drops out of the scan.
    f.Frames(20);
    EXPECT_NEAR(LidAngle(chest), 45.0f, 1e-3f);
    EXPECT_EQ(f.scanner->CurrentInteractor(), nullptr);
    EXPECT_FALSE(chest._Bilboard->ActiveSelf());
}

TEST(WorldChest, TheSignTurnsWhiteInTheFrameTheBalanceReachesThePriceAndHidingRewritesIt) {
    ChestRun f;
    SampleChest& chest = f.Chest({0.0f, 0.0f, 5.0f});  // shows its sign, out of reach
    f.wallet->AddCuprumCoins(29);
    f.Frames(1);
    EXPECT_EQ(f.scanner->CostSignChest(), &chest);
    EXPECT_EQ(f.scanner->CurrentInteractor(), nullptr);
    EXPECT_TRUE(chest._Bilboard->ActiveSelf());
    EXPECT_EQ(chest._TextCost->GetText(), "30");
    EXPECT_EQ(chest._TextCost->GetColor(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    f.wallet->AddCuprumCoins(1);
    f.Frames(1);
    EXPECT_EQ(chest._TextCost->GetColor(), glm::vec4(1.0f));

    // Hiding writes the price and colour too.
    f.run.stats->SetChestOpenCost();
    chest.ShowCost(false);
    EXPECT_FALSE(chest._Bilboard->ActiveSelf());
    EXPECT_EQ(chest._TextCost->GetText(), "44");
    EXPECT_EQ(chest._TextCost->GetColor(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST(WorldChest, ThePricePaidIsTheOneBeforeTheRaiseAndEveryChestAsksTheRaisedOne) {
    ChestRun f;
    SampleChest& first = f.Chest({1.0f, 0.0f, 0.0f});
    f.wallet->AddCuprumCoins(100);
    f.Use();
    ASSERT_TRUE(first.IsInteracted());
    EXPECT_EQ(f.wallet->CuprumCoins(), 70);
    f.window->PressButtonCancel();
    SampleChest& second = f.Chest({0.0f, 0.0f, 1.0f});
    f.Frames(1);
    EXPECT_EQ(second._TextCost->GetText(), "44");
    f.Use();
    EXPECT_TRUE(second.IsInteracted());
    EXPECT_EQ(f.wallet->CuprumCoins(), 26);
    EXPECT_EQ(f.run.stats->ChestOpenCost(), 64);
}

TEST(WorldChest, TheScanOutlinesTheLastNotYetUsedWithinTwoUnitsAndSignsTheLastNotYetUsedChestWithinTen) {
    enum class Kind { Chest, Jug, UsedChest };
    struct Thing {
        Kind kind;
        glm::vec3 offset;  // from the character, in the order they are made (the scan's order)
    };
    struct Row {
        const char* what;
        std::vector<Thing> things;
        int outlined;  // the index of the current interactable, -1 for none
        int signed_;   // the index of the chest that shows its cost, -1 for none
    };
    const Row rows[] = {
        {"a jug near and a chest far", {{Kind::Jug, {1.0f, 0.0f, 0.0f}}, {Kind::Chest, {5.0f, 0.0f, 0.0f}}}, 0, 1},
        {"two chests in reach: the later one", {{Kind::Chest, {1.0f, 0.0f, 0.0f}}, {Kind::Chest, {0.0f, 0.0f, -1.5f}}}, 1, 1},
        {"a chest at exactly two units", {{Kind::Chest, {2.0f, 0.0f, 0.0f}}}, -1, 0},
        {"a used chest in reach and nothing else", {{Kind::UsedChest, {1.0f, 0.0f, 0.0f}}}, -1, -1},
        {"a chest in reach, one further in the sphere and one beyond it",
         {{Kind::Chest, {0.0f, 0.0f, 1.0f}}, {Kind::Chest, {6.0f, 0.0f, 0.0f}}, {Kind::Chest, {0.0f, 0.0f, 10.5f}}},
         0,
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ChestRun f;
        // Used chests first: bought and their window closed again.
        std::vector<engine::GameObject*> made;
        for (const Thing& thing : row.things) {
            if (thing.kind != Kind::UsedChest) continue;
            SampleChest& chest = f.Chest(f.run.player->transform().Position() + thing.offset);
            made.push_back(&chest.gameObject());
            f.wallet->AddCuprumCoins(f.run.stats->ChestOpenCost());
            f.Use();
            f.window->PressButtonOpenChest();
            ASSERT_GT(f.UntilRevealed(), 0);
            f.window->PressButtonCancel();
            ASSERT_TRUE(chest.IsInteracted());
        }
        // Then paused, so that nothing moves between the character and the things (the scan
        // goes on), the others.
        f.run.engine.GetTime().SetTimeScale(0.0f);
        const glm::vec3 player = f.run.player->transform().Position();
        for (const Thing& thing : row.things) {
            const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
            if (thing.kind == Kind::Jug)
                made.push_back(&f.run.scene().GetContainer().Instantiate(content::JugTemplate(), player + thing.offset, upright));
            else if (thing.kind == Kind::Chest)
                made.push_back(&f.Chest(player + thing.offset).gameObject());
        }
        f.Frames(2);
        ASSERT_EQ(f.run.player->transform().Position(), player);
        for (std::size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(made[i]->GetComponentInChildren<engine::Outline>(true)->Enabled(), static_cast<int>(i) == row.outlined);
            if (const SampleChest* chest = made[i]->GetComponent<SampleChest>()) {
                EXPECT_EQ(chest->_Bilboard->ActiveSelf(), static_cast<int>(i) == row.signed_);
            }
        }
        const IInteractable* current = f.scanner->CurrentInteractor();
        EXPECT_EQ(current, row.outlined < 0 ? nullptr
                                            : made[static_cast<std::size_t>(row.outlined)]->GetComponent<IInteractable>());
        EXPECT_EQ(f.scanner->_ButtonInteract->Interactable(), row.outlined >= 0);
    }
}

TEST(ChestWindow, TheRarityStepsForCommonAndLegendaryRunOnRealTimeWhilePaused) {
    struct Row {
        float rarityDraw;
        Rarity rarity;
        std::vector<std::vector<int>> effects;  // shown at the start of each step
        // Frames from the open press to the reveal: half a second per step, then twenty
        // pictures of 0.05 s, each four frames long.
        int revealFrame;
    };
    const Row rows[] = {
        {kCommon, Rarity::Common, {{0}}, 32 + 80},
        {kLegendary, Rarity::Legendary, {{0}, {1}, {2}, {3}, {4}}, 5 * 32 + 80},
    };
    for (const Row& row : rows) {
        ChestRun f;
        f.Chest({1.0f, 0.0f, 0.0f});
        f.wallet->AddCuprumCoins(30);
        f.draws->Arm({}, {row.rarityDraw});
        f.Use();
        ASSERT_EQ(f.window->ContentRarity(), row.rarity);
        // The model turns in: one full turn about the vertical, through every quarter of it,
        // and back at no rotation at its full size.
        std::set<int> quarters;
        for (int frame = 0; frame < 40; ++frame) {
            f.Frames(1);
            const glm::vec3 euler = engine::math::QuatToEuler(f.window->_Chest->Rotation());
            EXPECT_NEAR(std::fmod(euler.x + 1.0f, 360.0f), 1.0f, 1e-2f);  // about the vertical only
            EXPECT_NEAR(std::fmod(euler.z + 1.0f, 360.0f), 1.0f, 1e-2f);
            quarters.insert(static_cast<int>(euler.y / 90.0f) % 4);
        }
        EXPECT_EQ(quarters, (std::set<int>{0, 1, 2, 3}));
        EXPECT_NEAR(std::fabs(glm::dot(f.window->_Chest->Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-5f);
        EXPECT_NEAR(f.window->_Chest->LocalScale().x, 1.0f, 1e-5f);
        EXPECT_TRUE(f.window->_ButtonOpen->ActiveSelf());

        f.window->PressButtonOpenChest();
        EXPECT_FALSE(f.window->_ButtonOpen->ActiveSelf());
        for (std::size_t step = 0; step < row.effects.size(); ++step) {
            EXPECT_EQ(f.ShownEffects(), row.effects[step]) << "step " << step;
            f.Frames(32);  // half a second
        }
        EXPECT_EQ(f.ShownEffects(), row.effects.back());  // the last step's effect stays on
        EXPECT_NEAR(f.window->_Chest->LocalScale().x, ChestUI::kStepScale, 1e-5f);
        const int stepFrames = static_cast<int>(row.effects.size()) * 32;
        EXPECT_EQ(stepFrames + f.UntilRevealed(), row.revealFrame);
        EXPECT_TRUE(f.Paused());
        EXPECT_EQ(f.window->_TextRare->GetText(), std::string(RarityName(row.rarity)));
        EXPECT_EQ(f.window->_TextRare->GetColor(), EntitySO::RarityColor(row.rarity));
    }
}

TEST(ChestWindow, TheRouletteNeverShowsOnePictureTwiceInARowAndTakeAppliesTheRollMadeAtOpening) {
    ChestRun f;
    f.Chest({1.0f, 0.0f, 0.0f});
    f.wallet->AddCuprumCoins(30);
    // The content is the third item; then every roulette draw takes the first of the others.
    f.draws->Arm({2}, {kCommon});
    f.Use();
    const EntitySO* content = f.window->Content();
    ASSERT_EQ(content, f.offered[2]);
    f.window->PressButtonOpenChest();
    ASSERT_GT(f.UntilRevealed(), 0);
    const std::vector<const EntitySO*>& shown = f.window->RoulettePictures();
    ASSERT_EQ(shown.size(), 20u);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << i;
    EXPECT_NE(shown.back(), content);
    EXPECT_EQ(f.window->_Icon->Picture(), content->EntityIcon);
    EXPECT_EQ(f.window->_TextName->GetText(), content->EntityName);

    // The item is applied while the window is still open over the paused game, then it closes.
    std::vector<std::string> order;
    const engine::ListenerId listener = f.gameManager->OnGamePaused.AddListener([&order, &f](bool pause) {
        order.push_back(std::string(pause ? "pause" : "resume") + " holding " +
                        std::to_string(f.inventory->Artifacts().size()));
    });
    f.run.log().ClearCaptured();
    f.window->PressButtonTake();
    f.gameManager->OnGamePaused.RemoveListener(listener);  // order goes before the run
    EXPECT_FALSE(f.window->IsOpen());
    EXPECT_FALSE(f.Paused());
    EXPECT_EQ(order, (std::vector<std::string>{"resume holding 1"}));
    std::vector<std::string> lines;
    for (const engine::LogLine& line : f.run.log().Captured()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Applying stat: " + content->name, "Chest UI closed."}));
    ASSERT_EQ(f.inventory->Artifacts().size(), 1u);
    EXPECT_EQ(static_cast<const EntitySO*>(f.inventory->Artifacts()[0].Artifact().ArtifactSO()), content);
}

TEST(ChestWindow, CancelAndBanishCloseAndResumeWithTheCoinsSpentAndTheChestOpened) {
    for (const auto press : {&ChestUI::PressButtonCancel, &ChestUI::PressButtonBanish}) {
        ChestRun f;
        SampleChest& chest = f.Chest({1.0f, 0.0f, 0.0f});
        f.wallet->AddCuprumCoins(30);
        f.Use();
        f.window->PressButtonOpenChest();
        ASSERT_GT(f.UntilRevealed(), 0);
        (f.window->*press)();
        EXPECT_FALSE(f.window->IsOpen());
        EXPECT_FALSE(f.window->_Vis->ActiveSelf());
        EXPECT_FALSE(f.Paused());
        EXPECT_EQ(f.wallet->CuprumCoins(), 0);
        EXPECT_TRUE(chest.IsInteracted());
        EXPECT_TRUE(f.inventory->Artifacts().empty());
        EXPECT_TRUE(f.run.log().HasLine(engine::LogLevel::Info, "Chest UI closed."));
    }
}

TEST(ChestFaults, WithoutAChestItemNothingIsChargedAndTheChestStaysClosedWithOneWarning) {
    ChestRun f([](ChestRun& r) {
        r.offered.push_back(&r.items.Artifact("LevelUpOnly"));  // offered on level-up only
        r.items.artifacts.back().Source = {ItemSource::LevelUp};
    });
    SampleChest& chest = f.Chest({1.0f, 0.0f, 0.0f});
    f.wallet->AddCuprumCoins(30);
    const int before = f.Warnings();
    f.Use();
    EXPECT_EQ(f.Warnings(), before + 1);
    EXPECT_FALSE(chest.IsInteracted());
    EXPECT_EQ(f.wallet->CuprumCoins(), 30);
    EXPECT_FALSE(f.window->IsOpen());
    EXPECT_EQ(f.run.stats->ChestOpenCost(), 30);
}

TEST(ChestFaults, TheItemIsDrawnAmongThoseTheInventoryWouldAcceptSoATakeIsNeverRefused) {
    ChestRun f([](ChestRun& r) {
        r.ChestItem(r.items.Weapon("Spear", 10));
        r.ChestItem(r.items.Artifact("Pearl"));
    });
    f.inventory->SetMaxWeapons(1);  // full with the sword: the spear would be refused
    f.Chest({1.0f, 0.0f, 0.0f});
    f.wallet->AddCuprumCoins(30);
    f.draws->Arm({0}, {kCommon});  // the first item the draw may take
    f.Use();
    EXPECT_EQ(f.window->Content(), f.offered[1]);
    f.window->PressButtonOpenChest();
    ASSERT_GT(f.UntilRevealed(), 0);
    f.window->PressButtonTake();
    EXPECT_EQ(f.inventory->Artifacts().size(), 1u);
}

TEST(ChestFaults, AShortListOfRarityEffectsOrASingleChestItemStillReachTheReveal) {
    struct Row {
        int effects;
        int items;
        std::vector<int> shownAtTheEnd;
    };
    const Row rows[] = {{2, 3, {1}}, {0, 3, {}}, {5, 1, {4}}};
    for (const Row& row : rows) {
        ChestRun f([&row](ChestRun& r) {
            for (int i = 0; i < row.items; ++i) r.ChestItem(r.items.Artifact("Item" + std::to_string(i)));
        });
        f.window->_RarityVFX.resize(static_cast<std::size_t>(row.effects));
        f.Chest({1.0f, 0.0f, 0.0f});
        f.wallet->AddCuprumCoins(30);
        f.draws->Arm({}, {kLegendary});
        f.Use();
        f.window->PressButtonOpenChest();
        EXPECT_EQ(f.UntilRevealed(), 5 * 32 + 80) << row.effects << " " << row.items;
        EXPECT_EQ(f.ShownEffects(), row.shownAtTheEnd);
        EXPECT_EQ(f.window->RoulettePictures().size(), 20u);
    }
}

TEST(ChestFaults, OneWindowAtATimeAndClosingResumesOnlyWhenNoOtherScreenIsOpen) {
    ChestRun f([](ChestRun& r) {
        for (const char* name : {"Pearl", "Feather", "Compass"}) r.ChestItem(r.items.Artifact(name));
        r.offered.push_back(&r.items.Artifact("LevelUpPearl"));
        r.items.artifacts.back().Source = {ItemSource::LevelUp};
    });
    SampleChest& first = f.Chest({1.0f, 0.0f, 0.0f});
    f.wallet->AddCuprumCoins(100);
    f.Use();
    ASSERT_TRUE(f.window->IsOpen());
    const EntitySO* content = f.window->Content();

    // A second chest within reach cannot be bought behind the window, and showing the window
    // again changes nothing.
    SampleChest& second = f.Chest({-1.0f, 0.0f, 0.0f});
    f.Use();
    EXPECT_FALSE(second.IsInteracted());
    EXPECT_EQ(f.wallet->CuprumCoins(), 70);
    f.window->ShowChestUI();
    EXPECT_EQ(f.window->Content(), content);
    EXPECT_TRUE(first.IsInteracted());

    // A level gained meanwhile waits; closing the window hands the pause to it.
    f.run.stats->AddExp(121.0f);
    EXPECT_FALSE(f.run.levelUp->IsOpen());
    f.window->PressButtonCancel();
    EXPECT_TRUE(f.Paused());
    f.Frames(1);
    EXPECT_TRUE(f.run.levelUp->IsOpen());
    EXPECT_TRUE(f.Paused());
    // Nor while the level-up screen is open.
    f.scanner->PressButtonInteract();
    EXPECT_FALSE(second.IsInteracted());
    f.run.levelUp->CloseLevelUpUI();
    EXPECT_FALSE(f.Paused());
}
