// The level-up screen: the draw order of its three cards and which list each card draws from,
// the card texts, taking an offer, the rainbow on real time, and the decided faults: a missing
// item, an offer the inventory would refuse, a second select, cards that are not the screen's,
// and level-ups that wait their turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Inventory/Inventory.h"
#include "PlayerFixture.h"
#include "ScriptedDraws.h"
#include "UI/Suggestion.h"
#include "WeaponFixture.h"
#include "engine/render/ParticleEffect.h"

using gametest::PlayerRun;
using gametest::ScriptedDraws;
using gametest::TestItems;

namespace {

// Enough experience for exactly one level from level 1.
constexpr float kOneLevel = 121.0f;
// The real frame time of these tests.
constexpr float kFrame = 0.1f;

// A run whose character starts with "Sword", with the catalog the test makes; its random source
// is scripted once the test arms it.
struct LevelUpRun {
    explicit LevelUpRun(const std::function<void(LevelUpRun&)>& catalog = {}) {
        sword = &items.Weapon("Sword", 12);
        run.so.StartingWeapon = sword;
        if (catalog) catalog(*this);
        run.setup.items = offered;
        auto scripted = std::make_unique<ScriptedDraws>(std::vector<int>{}, std::vector<float>{}, false);
        draws = scripted.get();
        run.engine.SetRandom(std::move(scripted));
        run.Load();
        run.Frames(1, kFrame);
        inventory = run.parts.inventory.Get();
        screen = run.levelUp.Get();
    }

    // Scripts the draws and gains one level.
    void LevelUp(std::vector<int> ints, std::vector<float> floats) {
        draws->Arm(std::move(ints), std::move(floats));
        run.stats->AddExp(kOneLevel);
    }
    Suggestion& Card(std::size_t i) { return *screen->Cards().at(i).Get(); }
    std::vector<std::string> Offers() {
        std::vector<std::string> out;
        for (const auto& card : screen->Cards()) out.push_back(card->Item()->EntityName + " " + card->_TextLevel->GetText());
        return out;
    }
    int Objects(const char* name) { return run.Count(name); }
    bool Paused() { return run.engine.GetTime().TimeScale() == 0.0f; }

    TestItems items;  // before the run: the run's objects point at the definitions
    std::vector<const EntitySO*> offered;
    PlayerRun run;
    WeaponSO* sword = nullptr;
    ScriptedDraws* draws = nullptr;
    Inventory* inventory = nullptr;
    LevelUpUI* screen = nullptr;
};

// Rarity draws that give Common, Rare, Epic and Legendary at no luck.
constexpr float kCommon = 10.0f;
constexpr float kRare = 80.0f;
constexpr float kLegendary = 100.0f;

}  // namespace

TEST(LevelUpScreen, AFirstLevelUpPausesAndOffersThreeCatalogItemsEachRollingItsRarityFirst) {
    LevelUpRun f([](LevelUpRun& r) {
        r.offered = {r.sword, &r.items.Scroll("Haste", "Haste"), &r.items.Artifact("Pearl")};
        r.items.scrolls.back().Source = {ItemSource::LevelUp};
        r.items.artifacts.back().Source = {ItemSource::LevelUp};
    });
    f.run.log().ClearCaptured();
    f.LevelUp({0, 1, 2}, {kCommon, kRare, kLegendary});

    EXPECT_TRUE(f.screen->IsOpen());
    EXPECT_TRUE(f.Paused());
    EXPECT_TRUE(f.screen->_Vis->ActiveSelf());
    EXPECT_TRUE(f.run.log().HasLine(engine::LogLevel::Info, "Level Up! Choose your upgrade."));
    EXPECT_TRUE(f.run.player->_LevelUpVFX->IsEmitting());
    // Per card: the rarity (a float over the percentage), then the item among the three.
    EXPECT_EQ(f.draws->journal, (std::vector<std::string>{"float 0 100", "int 0 3", "float 0 100", "int 0 3",
                                                           "float 0 100", "int 0 3"}));
    // The held sword will reach level 2; the others are new.
    EXPECT_EQ(f.Offers(), (std::vector<std::string>{"Sword Level 2", "Haste New", "Pearl New"}));
    EXPECT_EQ(f.Card(0)._TextName->GetText(), "Sword");
    EXPECT_EQ(f.Card(0)._TextRariry->GetText(), "COMMON");
    EXPECT_EQ(f.Card(0)._TextRariry->GetColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(f.Card(1)._TextRariry->GetText(), "RARE");
    EXPECT_EQ(f.Card(1)._TextRariry->GetColor(), glm::vec4(22.0f / 255.0f, 165.0f / 255.0f, 247.0f / 255.0f, 1.0f));
    EXPECT_EQ(f.Card(2)._TextRariry->GetText(), "LEGENDARY");
    EXPECT_EQ(f.Card(2).OfferedRarity(), Rarity::Legendary);
    EXPECT_EQ(f.Card(1)._ImageIcon->Picture(), f.items.scrolls.back().EntityIcon);
    EXPECT_EQ(f.Objects("OfferCard"), 3);
    EXPECT_EQ(gametest::WarningCount(f.run.log()), 0u);
}

TEST(LevelUpScreen, RarityTextsAreCapitalsAndANumberOutsideTheEnumeration) {
    struct Row {
        Rarity rarity;
        const char* text;
    };
    for (const Row& row : std::vector<Row>{{Rarity::Common, "COMMON"},
                                           {Rarity::Uncommon, "UNCOMMON"},
                                           {Rarity::Rare, "RARE"},
                                           {Rarity::Epic, "EPIC"},
                                           {Rarity::Legendary, "LEGENDARY"},
                                           {static_cast<Rarity>(7), "7"},
                                           {static_cast<Rarity>(-1), "-1"}})
        EXPECT_EQ(Suggestion::RarityText(row.rarity), row.text);
}

TEST(LevelUpScreen, FullSlotsOfferHeldItemsOnTheirCardAndTheCatalogOnlyWhatTheInventoryWouldTake) {
    // Four weapons and four scrolls held; the catalog also holds a fifth weapon, a fifth scroll and
    // an artifact, which is the only new item the inventory would still take.
    LevelUpRun f([](LevelUpRun& r) {
        for (const char* name : {"Axe", "Bow", "Staff", "Spear"}) r.items.Weapon(name);
        for (const char* name : {"S1", "S2", "S3", "S4", "S5"}) {
            r.items.Scroll(name, name).Source = {ItemSource::LevelUp};
        }
        r.items.Artifact("Pearl").Source = {ItemSource::LevelUp};
        for (const WeaponSO& w : r.items.weapons) r.offered.push_back(&w);
        for (const gametest::JournalScroll& s : r.items.scrolls) r.offered.push_back(&s);
        r.offered.push_back(&r.items.artifacts.back());
    });
    for (std::size_t i = 1; i < 4; ++i) f.run.stats->ApplyStat(&f.items.weapons[i], Rarity::Common);
    for (std::size_t i = 0; i < 3; ++i) f.run.stats->ApplyStat(&f.items.scrolls[i], Rarity::Common);

    // Weapons full, three scrolls: the first card among the seven held items, the other two from
    // the catalog, where the fifth weapon is left out (4 held weapons, 5 scrolls, the artifact).
    f.LevelUp({6, 9, 8}, {kCommon, kCommon, kCommon});
    EXPECT_EQ(f.draws->journal, (std::vector<std::string>{"float 0 100", "int 0 7", "float 0 100", "int 0 10",
                                                           "float 0 100", "int 0 10"}));
    EXPECT_EQ(f.Offers(), (std::vector<std::string>{"S3 Level 2", "Pearl New", "S5 New"}));
    f.Card(2).PressButtonSelect();  // the fourth scroll: now both rows are full
    f.run.Frames(1, kFrame);
    ASSERT_EQ(f.inventory->Scrolls().size(), 4u);

    // Both full: the first two cards among the eight held items, the third among the catalog's
    // held items and the artifact (4 weapons, 4 of the 5 scrolls, the artifact).
    f.LevelUp({0, 7, 8}, {kCommon, kCommon, kCommon});
    EXPECT_EQ(f.draws->journal, (std::vector<std::string>{"float 0 100", "int 0 8", "float 0 100", "int 0 8",
                                                           "float 0 100", "int 0 9"}));
    EXPECT_EQ(f.Offers(), (std::vector<std::string>{"Sword Level 2", "S5 Level 2", "Pearl New"}));
    // Every offer is taken: none is refused.
    f.Card(0).PressButtonSelect();
    EXPECT_FALSE(f.run.log().HasLine(engine::LogLevel::Info, "Inventory full!"));
    EXPECT_FALSE(f.run.log().HasLine(engine::LogLevel::Info, "Scroll inventory full!"));
    EXPECT_EQ(f.inventory->Weapons()[0].Weapon()->Level(), 2);
}

TEST(LevelUpScreen, TakingACardResumesFirstThenAppliesTheItemAndRemovesTheCardsAtTheEndOfTheFrame) {
    std::vector<std::string> journal;  // before the run, whose teardown still resumes the game
    LevelUpRun f([](LevelUpRun& r) { r.offered = {r.sword}; });
    const engine::Ref<Inventory> inventory(f.inventory);
    f.run.gameManager->OnGamePaused.AddListener(*f.run.gameManager, [&journal, inventory](bool paused) {
        if (const Inventory* inv = inventory.Get())
            journal.push_back(std::string(paused ? "pause" : "resume") + " sword level " +
                              std::to_string(inv->Weapons()[0].Weapon()->Level()));
    });
    f.LevelUp({}, {kRare, kRare, kRare});
    ASSERT_EQ(f.screen->Cards().size(), 3u);
    f.Card(1).PressButtonSelect();
    EXPECT_EQ(journal, (std::vector<std::string>{"pause sword level 1", "resume sword level 1"}));
    EXPECT_EQ(f.inventory->Weapons()[0].Weapon()->Level(), 2);
    EXPECT_FALSE(f.Paused());
    EXPECT_FALSE(f.screen->IsOpen());
    EXPECT_FALSE(f.screen->_Vis->ActiveSelf());
    EXPECT_FALSE(f.run.player->_LevelUpVFX->IsEmitting());
    EXPECT_TRUE(f.run.log().HasLine(engine::LogLevel::Info, "Level Up UI closed."));
    ASSERT_EQ(f.run.analytics().events.size(), 1u);
    EXPECT_EQ(f.run.analytics().events[0].name, "take_item");
    EXPECT_EQ(f.Objects("OfferCard"), 3);  // removed at the end of the frame
    f.run.Frames(1, kFrame);
    EXPECT_EQ(f.Objects("OfferCard"), 0);
}

TEST(LevelUpScreen, OnlyTheFirstSelectOfAScreenTakesItsItem) {
    LevelUpRun f([](LevelUpRun& r) {
        r.offered = {r.sword, &r.items.Artifact("Pearl")};
        r.items.artifacts.back().Source = {ItemSource::LevelUp};
    });
    f.LevelUp({1, 0, 1}, {kCommon, kCommon, kCommon});
    ASSERT_EQ(f.Offers(), (std::vector<std::string>{"Pearl New", "Sword Level 2", "Pearl New"}));
    // Two fingers on two cards in one frame: the second finds the screen closed.
    Suggestion& first = f.Card(0);
    Suggestion& second = f.Card(1);
    Suggestion& third = f.Card(2);
    first.PressButtonSelect();
    second.PressButtonSelect();
    third.PressButtonSelect();
    EXPECT_EQ(f.inventory->GetItemLevel(&f.items.artifacts.back()), 1);
    EXPECT_EQ(f.inventory->Weapons()[0].Weapon()->Level(), 1);
    EXPECT_EQ(f.run.analytics().events.size(), 1u);
    EXPECT_FALSE(f.Paused());
}

TEST(LevelUpScreen, ClosingDestroysExactlyTheCardsItMadeWhereverTheyAre) {
    LevelUpRun f([](LevelUpRun& r) { r.offered = {r.sword}; });
    // Something else under the cards' parent is not the screen's to remove.
    engine::GameObject& other = f.run.scene().CreateObject("OtherCard", f.screen->_SuggestionParent.Get());
    other.AddComponent<Suggestion>();
    f.LevelUp({}, {});
    // A card moved elsewhere (or hidden) is still the screen's.
    f.Card(0).gameObject().SetActive(false);
    f.Card(1).transform().SetParent(nullptr);
    f.Card(2).PressButtonSelect();
    f.run.Frames(1, kFrame);
    EXPECT_EQ(f.Objects("OfferCard"), 0);
    EXPECT_EQ(f.Objects("OtherCard"), 1);
    // The next screen again has three cards, not six.
    f.LevelUp({}, {});
    EXPECT_EQ(f.screen->Cards().size(), 3u);
    EXPECT_EQ(f.Objects("OfferCard"), 3);
}

TEST(LevelUpScreen, WithoutAnyItemTheScreenClosesAndResumesAtOnce) {
    std::vector<bool> pauses;  // before the run, whose teardown still resumes the game
    LevelUpRun f;  // an empty catalog
    f.run.gameManager->OnGamePaused.AddListener(*f.run.gameManager, [&](bool p) { pauses.push_back(p); });
    f.run.log().ClearCaptured();
    f.LevelUp({}, {});
    EXPECT_FALSE(f.screen->IsOpen());
    EXPECT_FALSE(f.Paused());
    EXPECT_FALSE(f.screen->_Vis->ActiveSelf());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(f.run.log().HasLine(engine::LogLevel::Warning, "No items available in ItemsManager."));
    EXPECT_TRUE(f.run.log().HasLine(engine::LogLevel::Warning, "LevelUpUI: no item for a card; the card is left out"));
    EXPECT_EQ(f.Objects("OfferCard"), 0);
    EXPECT_EQ(f.run.stats->CurrentLevel(), 2);
    // The game runs on: the character can still move.
    f.run.Frames(5, kFrame);
    EXPECT_FALSE(f.Paused());
}

TEST(LevelUpScreen, ACardThatCannotBeFilledIsLeftOutAndTheOthersStay) {
    // Weapons full, no catalog item: the first card offers a held weapon, the other two have none.
    LevelUpRun f([](LevelUpRun& r) {
        for (const char* name : {"Axe", "Bow", "Staff"}) r.items.Weapon(name);
    });
    for (std::size_t i = 1; i < 4; ++i) f.run.stats->ApplyStat(&f.items.weapons[i], Rarity::Common);
    f.LevelUp({2}, {});
    EXPECT_TRUE(f.screen->IsOpen());
    EXPECT_TRUE(f.Paused());
    EXPECT_EQ(f.Offers(), (std::vector<std::string>{"Bow Level 2"}));
    f.Card(0).PressButtonSelect();
    EXPECT_FALSE(f.Paused());
    EXPECT_EQ(f.inventory->Weapons()[2].Weapon()->Level(), 2);
}

TEST(LevelUpScreen, LevelsGainedTogetherOpenOneScreenEachInTurnWithoutResumingBetween) {
    std::vector<std::string> journal;  // before the run, whose teardown still resumes the game
    LevelUpRun f([](LevelUpRun& r) {
        for (const char* name : {"Axe", "Bow", "Staff"}) r.offered.push_back(&r.items.Weapon(name));
    });
    const engine::Ref<Inventory> inventory(f.inventory);
    f.run.gameManager->OnGamePaused.AddListener(*f.run.gameManager, [&journal, inventory](bool p) {
        if (const Inventory* inv = inventory.Get())
            journal.push_back(std::string(p ? "pause " : "resume ") + std::to_string(inv->Weapons().size()));
    });
    f.draws->Arm({0, 0, 0, 1, 1, 1}, {});
    f.run.stats->AddExp(kOneLevel + 150.0f);  // two levels at once
    EXPECT_EQ(f.run.stats->CurrentLevel(), 3);
    EXPECT_TRUE(f.screen->IsOpen());
    EXPECT_EQ(f.screen->WaitingLevelUps(), 1);
    EXPECT_EQ(f.Objects("OfferCard"), 3);

    f.Card(0).PressButtonSelect();  // the axe, applied before the next screen draws
    EXPECT_FALSE(f.screen->IsOpen());
    EXPECT_TRUE(f.Paused());  // not resumed under the next screen
    f.run.Frames(1, kFrame);
    EXPECT_TRUE(f.screen->IsOpen());
    EXPECT_EQ(f.screen->WaitingLevelUps(), 0);
    // The second screen drew after the axe was taken: the axe is held now.
    EXPECT_EQ(f.Offers(), (std::vector<std::string>{"Bow New", "Bow New", "Bow New"}));
    EXPECT_EQ(f.Objects("OfferCard"), 3);  // the first screen's cards are gone

    f.Card(2).PressButtonSelect();
    EXPECT_FALSE(f.Paused());
    EXPECT_EQ(journal, (std::vector<std::string>{"pause 1", "pause 2", "resume 2"}));
}

TEST(LevelUpScreen, ALevelGainedWhileTheMenuIsOpenOpensItsScreenWhenTheMenuCloses) {
    std::vector<bool> pauses;  // before the run, whose teardown still resumes the game
    LevelUpRun f([](LevelUpRun& r) { r.offered = {r.sword}; });
    f.run.gameManager->OnGamePaused.AddListener(*f.run.gameManager, [&](bool p) { pauses.push_back(p); });
    f.run.hud->PressButtonOpenMenu();
    f.LevelUp({}, {});
    EXPECT_FALSE(f.screen->IsOpen());
    EXPECT_EQ(f.run.gameManager->WaitingScreens(), 1u);
    f.run.Frames(3, kFrame);
    EXPECT_FALSE(f.screen->IsOpen());

    f.run.hud->PressButtonCloseMenu();
    EXPECT_TRUE(f.Paused());
    f.run.Frames(1, kFrame);
    EXPECT_TRUE(f.screen->IsOpen());
    EXPECT_EQ(pauses, (std::vector<bool>{true, true}));
    f.Card(0).PressButtonSelect();
    EXPECT_EQ(pauses, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(f.Paused());
}

TEST(LevelUpScreen, TheProgressImageRunsThroughTheRainbowOnRealTimeWhilePaused) {
    LevelUpRun f([](LevelUpRun& r) { r.offered = {r.sword}; });
    engine::Image& progress = *f.screen->_ImageProgress;
    f.LevelUp({}, {});
    ASSERT_TRUE(f.Paused());
    // Red in the opening frame; each frame adds the real frame time (0.1 s) to the hue's clock.
    EXPECT_EQ(progress.GetColor(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    f.run.Frames(2, kFrame);  // 0.2 s: a quarter turn
    EXPECT_EQ(progress.GetColor(), glm::vec4(0.5f, 1.0f, 0.0f, 1.0f));
    f.run.Frames(2, kFrame);  // 0.4 s: half a turn
    EXPECT_EQ(progress.GetColor(), glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
    f.run.Frames(4, kFrame);  // 0.8 s (summed in single precision): red again
    EXPECT_EQ(progress.GetColor(), glm::vec4(1.0f, 7.15255737e-07f, 0.0f, 1.0f));

    // Closing stops the cycle.
    f.Card(0).PressButtonSelect();
    f.run.Frames(3, kFrame);
    EXPECT_EQ(progress.GetColor(), glm::vec4(1.0f, 7.15255737e-07f, 0.0f, 1.0f));
}

TEST(LevelUpScreen, WithoutAProgressImageTheScreenOpensAndClosesAsUsual) {
    LevelUpRun f([](LevelUpRun& r) { r.offered = {r.sword}; });
    f.screen->_ImageProgress = nullptr;
    f.LevelUp({}, {});
    EXPECT_TRUE(f.screen->IsOpen());
    f.run.Frames(2, kFrame);
    f.Card(0).PressButtonSelect();
    EXPECT_FALSE(f.screen->IsOpen());
    EXPECT_FALSE(f.Paused());
    EXPECT_EQ(gametest::WarningCount(f.run.log()), 0u);
}
