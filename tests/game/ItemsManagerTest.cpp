// ItemsManager: the rarity roll by luck with its thresholds, and the item draws for a source,
// from a given list and among what a caller accepts, each with one draw and a warning when there
// is nothing to draw from.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Artifacts/ArtifactSO.h"
#include "GameFixture.h"
#include "ItemsManager.h"
#include "ScriptedDraws.h"
#include "engine/core/Log.h"

using gametest::ScriptedDraws;

namespace {

// A scene holding one ItemsManager, whose draws come from a scripted source.
struct ItemsRun {
    // The two lists are the answers to the integer and float draws. The engine takes ownership of
    // the scripted source, and a plain pointer is kept so that tests can read its journal. The
    // source is in place before the scene loads, so no draw can come from another one.
    ItemsRun(std::vector<int> ints, std::vector<float> floats) : runtime(gametest::Headless()) {
        engine::Engine& engine = runtime.GetEngine();
        engine.GetLog().StartCapture();
        auto scripted = std::make_unique<ScriptedDraws>(std::move(ints), std::move(floats));
        draws = scripted.get();
        engine.SetRandom(std::move(scripted));
        // The lambda keeps this and runs inside LoadSceneNow below, which is when manager is set.
        // The run must therefore stay where it was built.
        engine.RegisterScene("Items", [this](engine::Scene& s) {
            manager = &s.CreateObject("ItemsManager").AddComponent<ItemsManager>();
        });
        engine.LoadSceneNow("Items");
    }
    engine::Log& log() { return runtime.GetEngine().GetLog(); }

    // Declared first and so destroyed last: draws points to an object that its engine owns.
    engine::Runtime runtime;
    ScriptedDraws* draws = nullptr;
    engine::Ref<ItemsManager> manager;
};

// An artifact stands for any kind of item here, since the draws go by Source. Asset name and
// display name are the same.
ArtifactSO Item(const std::string& name, std::vector<ItemSource> sources) {
    ArtifactSO item;
    item.name = name;
    item.EntityName = name;
    item.Source = std::move(sources);
    return item;
}

}  // namespace

TEST(ItemsManager, TheRarityThresholdsAtNoHalfAndFullLuck) {
    // Each threshold is the lowest draw of the next rarity: the draw just below it still gives
    // the rarity before. Luck beyond full counts as full, below none (and not a number) as none.
    struct Row {
        float luck;
        float draw;
        Rarity expected;
    };
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // The thresholds move evenly with luck: Legendary starts near 98.06 at luck 0, near 93.20 at
    // 100 and halfway between, near 95.63, at 50. The rows come in pairs on either side of a
    // threshold, so a small change in the arithmetic or a < in place of <= shows up. Uncommon is
    // not expected in any row: the first draw past Common is already Rare.
    const std::vector<Row> rows{
        {0.0f, 0.0f, Rarity::Common},          {0.0f, 77.6f, Rarity::Common},
        {0.0f, 77.6698914f, Rarity::Common},   {0.0f, 77.669899f, Rarity::Rare},
        {0.0f, 94.1747437f, Rarity::Rare},     {0.0f, 94.1747513f, Rarity::Epic},
        {0.0f, 98.0582352f, Rarity::Epic},     {0.0f, 98.0582428f, Rarity::Legendary},
        {0.0f, 100.0f, Rarity::Legendary},     {50.0f, 63.1067886f, Rarity::Common},
        {50.0f, 63.1067924f, Rarity::Rare},    {50.0f, 86.8931961f, Rarity::Rare},
        {50.0f, 86.8932037f, Rarity::Epic},    {50.0f, 95.6310577f, Rarity::Epic},
        {50.0f, 95.6310654f, Rarity::Legendary}, {100.0f, 48.5436859f, Rarity::Common},
        {100.0f, 48.5436897f, Rarity::Rare},   {100.0f, 79.6116409f, Rarity::Rare},
        {100.0f, 79.6116486f, Rarity::Epic},   {100.0f, 93.2038727f, Rarity::Epic},
        {100.0f, 93.2038803f, Rarity::Legendary}, {100.0f, 100.0f, Rarity::Legendary},
        {150.0f, 48.5436859f, Rarity::Common}, {150.0f, 48.5436897f, Rarity::Rare},
        {-20.0f, 77.6698914f, Rarity::Common}, {-20.0f, 77.669899f, Rarity::Rare},
        {kNaN, 77.6698914f, Rarity::Common},   {kNaN, 98.0582428f, Rarity::Legendary},
    };
    for (const Row& row : rows) {
        // A new run for each row, with just the one float it needs.
        ItemsRun f({}, {row.draw});
        EXPECT_EQ(f.manager->GetRandomRarityByLuck(row.luck), row.expected)
            << "luck " << row.luck << " draw " << row.draw;
        // One float over the whole percentage, both ends included, and nothing else.
        EXPECT_EQ(f.draws->journal, std::vector<std::string>{"float 0 100"}) << "luck " << row.luck;
    }
}

TEST(ItemsManager, AnItemForASourceIsDrawnAmongTheMatchingEntriesInCatalogOrder) {
    const ArtifactSO chestOnly = Item("ChestOnly", {ItemSource::Chest});
    const ArtifactSO both = Item("Both", {ItemSource::LevelUp, ItemSource::Chest});
    const ArtifactSO jug = Item("Jug", {ItemSource::Jub});
    const ArtifactSO never = Item("Never", {});
    const ArtifactSO levelUp = Item("LevelUp", {ItemSource::LevelUp});
    // Listed twice: twice the entries, twice as likely.
    const std::vector<const EntitySO*> catalog{&chestOnly, &both, &jug, &never, &levelUp, &both};

    struct Row {
        ItemSource source;
        int draw;
        const EntitySO* expected;
        // The journal text of the expected draw. The upper bound is exclusive: "int 0 3" picks an
        // index from 0 to 2, and a single match still makes the draw "int 0 1".
        const char* range;
    };
    const std::vector<Row> rows{
        {ItemSource::LevelUp, 0, &both, "int 0 3"}, {ItemSource::LevelUp, 1, &levelUp, "int 0 3"},
        {ItemSource::LevelUp, 2, &both, "int 0 3"}, {ItemSource::Chest, 0, &chestOnly, "int 0 3"},
        {ItemSource::Chest, 2, &both, "int 0 3"},   {ItemSource::Jub, 0, &jug, "int 0 1"},
    };
    for (const Row& row : rows) {
        ItemsRun f({row.draw}, {});
        f.manager->AllItems = catalog;
        EXPECT_EQ(f.manager->GetRandomItem(row.source), row.expected) << row.range << " " << row.draw;
        EXPECT_EQ(f.draws->journal, std::vector<std::string>{row.range});
        EXPECT_EQ(gametest::WarningCount(f.log()), 0u);
    }
}

TEST(ItemsManager, ADrawAmongAcceptedItemsSkipsTheRestWithTheSameSingleDraw) {
    const ArtifactSO a = Item("A", {ItemSource::LevelUp});
    const ArtifactSO b = Item("B", {ItemSource::LevelUp});
    const ArtifactSO c = Item("C", {ItemSource::LevelUp});
    ItemsRun f({1}, {});
    f.manager->AllItems = {&a, &b, &c};
    // The filter compares addresses and turns down b, which leaves a and c. Index 1 is then c,
    // where it would have been b without the filter.
    const EntitySO* drawn =
        f.manager->GetRandomItem(ItemSource::LevelUp, [&](const EntitySO& item) { return &item != &b; });
    EXPECT_EQ(drawn, &c);
    // The range is 2 and not 3, so the filter works before the draw. Drawing first and trying
    // again on a refusal would use a varying number of draws and upset seeded runs.
    EXPECT_EQ(f.draws->journal, std::vector<std::string>{"int 0 2"});
}

TEST(ItemsManager, NothingToDrawFromWarnsReturnsNoneAndDrawsNothing) {
    const ArtifactSO chest = Item("Chest", {ItemSource::Chest});
    struct Row {
        const char* what;
        std::vector<const EntitySO*> catalog;
        // Chooses the source together with the filter. When true, the source is Chest, which the
        // item does match, so only the filter can leave nothing over.
        bool acceptNone;
        const char* warning;
    };
    const std::vector<Row> rows{
        {"an empty catalog", {}, false, "No items available in ItemsManager."},
        {"no item for the source", {&chest}, false, "No items available in ItemsManager for this source."},
        {"no item accepted", {&chest}, true, "No items available in ItemsManager for this source."},
    };
    for (const Row& row : rows) {
        // No answers are scripted, because no draw is expected at all.
        ItemsRun f({}, {});
        f.manager->AllItems = row.catalog;
        const ItemSource source = row.acceptNone ? ItemSource::Chest : ItemSource::LevelUp;
        const ItemsManager::Filter none = [](const EntitySO&) { return false; };
        EXPECT_EQ(f.manager->GetRandomItem(source, row.acceptNone ? none : ItemsManager::Filter()), nullptr)
            << row.what;
        // An empty catalog and a catalog without a match have different messages, which tells a
        // missing setup from an unlucky choice of items.
        EXPECT_TRUE(f.log().HasLine(engine::LogLevel::Warning, row.warning)) << row.what;
        // Exactly one warning: the check for the empty catalog must return at once and not go on
        // to the second message.
        EXPECT_EQ(gametest::WarningCount(f.log()), 1u) << row.what;
        EXPECT_TRUE(f.draws->journal.empty()) << row.what;
    }
}

TEST(ItemsManager, AnItemFromAGivenListIsOneDrawAndAnEmptyListWarns) {
    // Both items have no source, so a draw by source could never give them; the given list alone
    // decides.
    const ArtifactSO a = Item("A", {});
    const ArtifactSO b = Item("B", {});
    {
        ItemsRun f({1}, {});
        // Index 1 of the two entries is b.
        EXPECT_EQ(f.manager->GetRandomItemFromAllowedList({&a, &b}), &b);
        EXPECT_EQ(f.draws->journal, std::vector<std::string>{"int 0 2"});
    }
    {
        // One element is returned as it is, without a warning (its source does not matter).
        ItemsRun f({}, {});
        EXPECT_EQ(f.manager->GetRandomItemFromAllowedList({&a}), &a);
        EXPECT_EQ(gametest::WarningCount(f.log()), 0u);
    }
    {
        ItemsRun f({}, {});
        // An empty list gives null, so a caller has to check the result before using it.
        EXPECT_EQ(f.manager->GetRandomItemFromAllowedList({}), nullptr);
        EXPECT_TRUE(f.log().HasLine(engine::LogLevel::Warning, "No allowed items provided to GetRandomItem."));
        EXPECT_TRUE(f.draws->journal.empty());
    }
}
