// The inventory panel: shown exactly while paused, the slot texts and pictures, slot indices
// outside the widgets, one icon per artifact with its count, and what the real inventory shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inventory/Inventory.h"
#include "Inventory/InventorySlotUI.h"
#include "PlayerFixture.h"
#include "WeaponFixture.h"

using gametest::PlayerRun;
using gametest::TestItems;

namespace {

// A run whose character starts with "Sword", with the game's own inventory panel.
struct PanelRun {
    PanelRun() {
        sword = &items.Weapon("Sword");
        sword->EntityIcon = "items/sword.png";
        run.so.StartingWeapon = sword;
        run.Load();
        panel = run.inventoryPanel.Get();
    }
    // What a slot shows: "<picture> <text>" with "-" for what is hidden, and whether its lock shows.
    static std::string Shown(const InventorySlotUI& slot) {
        const bool icon = slot._ImageIcon->gameObject().ActiveSelf();
        const bool text = slot._TextLevel->gameObject().ActiveSelf();
        return (icon ? slot._ImageIcon->Picture() : "-") + " " + (text ? slot._TextLevel->GetText() : "-") +
               (slot._ImageLock->gameObject().ActiveSelf() ? " locked" : "");
    }
    std::string Weapon(std::size_t i) { return Shown(*panel->_WeaponsSlots.at(i)); }
    std::string Scroll(std::size_t i) { return Shown(*panel->_ScrollsSlots.at(i)); }

    TestItems items;
    PlayerRun run;
    WeaponSO* sword = nullptr;
    InventoryUI* panel = nullptr;
};

}  // namespace

TEST(InventoryPanel, ShowsExactlyWhileTheGameIsPaused) {
    PanelRun f;
    engine::GameObject& canvas = *f.panel->_Canvas;
    EXPECT_FALSE(canvas.ActiveSelf());
    f.run.gameManager->SetPauseGame(true);
    EXPECT_TRUE(canvas.ActiveSelf());
    f.run.gameManager->SetPauseGame(false);
    EXPECT_FALSE(canvas.ActiveSelf());
    // A time scale set without the event does not show it.
    f.run.engine.GetTime().SetTimeScale(0.0f);
    EXPECT_FALSE(canvas.ActiveSelf());
}

TEST(InventoryPanel, TheRunStartsWithEmptyOpenSlotsAndTheStartingWeaponInTheFirst) {
    PanelRun f;
    ASSERT_EQ(f.panel->_WeaponsSlots.size(), 4u);
    ASSERT_EQ(f.panel->_ScrollsSlots.size(), 4u);
    EXPECT_EQ(f.Weapon(0), "items/sword.png LVL 1");
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(f.Weapon(i), "- -") << i;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(f.Scroll(i), "- -") << i;

    // A pick shows through the inventory: the sword levels up, a scroll takes the first slot.
    gametest::JournalScroll& haste = f.items.Scroll("Haste", "Haste");
    haste.EntityIcon = "items/haste.png";
    f.run.stats->ApplyStat(f.sword, Rarity::Common);
    f.run.stats->ApplyStat(&haste, Rarity::Common);
    f.run.stats->ApplyStat(&haste, Rarity::Rare);
    EXPECT_EQ(f.Weapon(0), "items/sword.png LVL 2");
    EXPECT_EQ(f.Scroll(0), "items/haste.png LVL 2");
}

TEST(InventoryPanel, ASlotShowsItsItemWithItsLevelAndIndicesOutsideTheWidgetsChangeNothing) {
    PanelRun f;
    WeaponSO& bow = f.items.Weapon("Bow");
    bow.EntityIcon = "items/bow.png";
    struct Row {
        int index;
        int level;
        std::vector<std::string> weapons;
    };
    const std::vector<Row> rows{
        {4, 3, {"items/sword.png LVL 1", "- -", "- -", "- -"}},
        {-1, 3, {"items/sword.png LVL 1", "- -", "- -", "- -"}},
        {2, 3, {"items/sword.png LVL 1", "- -", "items/bow.png LVL 3", "- -"}},
        {2, 10, {"items/sword.png LVL 1", "- -", "items/bow.png LVL 10", "- -"}},
    };
    for (const Row& row : rows) {
        f.panel->ShowWeapon(bow, row.level, row.index);
        EXPECT_EQ((std::vector<std::string>{f.Weapon(0), f.Weapon(1), f.Weapon(2), f.Weapon(3)}), row.weapons)
            << row.index;
    }
    // Every scroll slot filled: a show or an unlock at an index outside them changes none.
    for (int i = 0; i < 4; ++i) f.panel->ShowScroll(bow, i + 1, i);
    const std::vector<std::string> scrolls{"items/bow.png LVL 1", "items/bow.png LVL 2", "items/bow.png LVL 3",
                                           "items/bow.png LVL 4"};
    auto shownScrolls = [&f] { return std::vector<std::string>{f.Scroll(0), f.Scroll(1), f.Scroll(2), f.Scroll(3)}; };
    ASSERT_EQ(shownScrolls(), scrolls);
    f.panel->ShowScroll(bow, 9, 4);
    f.panel->ShowScroll(bow, 9, -1);
    for (const int index : {4, 9, -1}) f.panel->SetScrollSlotUnlock(index);
    EXPECT_EQ(shownScrolls(), scrolls);
    // An open slot again: no picture, no text, no lock.
    f.panel->SetWeaponSlotUnlock(2);
    EXPECT_EQ(f.Weapon(2), "- -");
    EXPECT_EQ(f.panel->_WeaponsSlots[2]->_ImageIcon->Picture(), "");
    EXPECT_EQ(f.panel->_WeaponsSlots[2]->_TextLevel->GetText(), "");
    f.panel->SetScrollSlotUnlock(3);
    EXPECT_EQ(shownScrolls(), (std::vector<std::string>{scrolls[0], scrolls[1], scrolls[2], "- -"}));
}

TEST(InventoryPanel, EachArtifactHasOneIconWithItsCountInTheOrderFirstTaken) {
    PanelRun f;
    ArtifactSO& pearl = f.items.Artifact("Pearl");
    pearl.EntityIcon = "items/pearl.png";
    ArtifactSO& charm = f.items.Artifact("Charm");
    charm.EntityIcon = "items/charm.png";
    for (const ArtifactSO* item : {&pearl, &pearl, &charm, &pearl}) f.run.stats->ApplyStat(item, Rarity::Common);

    const auto& icons = f.panel->ArtifactSlots();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(PanelRun::Shown(*icons[0]), "items/pearl.png x3");
    EXPECT_EQ(PanelRun::Shown(*icons[1]), "items/charm.png x1");
    // Named after the asset, under the artifacts' parent, in the order first taken.
    EXPECT_EQ(icons[0]->gameObject().GetName(), "Pearl_asset");
    EXPECT_EQ(icons[0]->transform().Parent(), f.panel->_ItemsParrent.Get());
    EXPECT_EQ(icons[1]->transform().Parent(), f.panel->_ItemsParrent.Get());
    EXPECT_EQ(f.panel->_ItemsParrent->ChildCount(), 2u);
    EXPECT_EQ(&f.panel->_ItemsParrent->Child(0), &icons[0]->transform());
    EXPECT_EQ(gametest::WarningCount(f.run.log()), 0u);
}
