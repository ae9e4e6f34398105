// Inventory: the starting weapon, the slots and their limits, how items are matched against
// what is held, levels, what may still be offered, and the damage total from the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inventory/Inventory.h"
#include "Inventory/InventoryUI.h"
#include "PlayerFixture.h"
#include "WeaponFixture.h"
#include "Weapons/WeaponsManager.h"

using gametest::CountingWeapon;
using gametest::PlayerRun;
using gametest::TestItems;

namespace {

// Records what the inventory shows, as "<call> <item> <level> <slot>".
class SpyPanel : public InventoryUI {
public:
    // Init is logged like the other calls, so a test can check that it comes before the first slot
    // is unlocked.
    void Init() override { calls.push_back("Init"); }
    void SetWeaponSlotUnlock(int slot) override { calls.push_back("WeaponSlot " + std::to_string(slot)); }
    void SetScrollSlotUnlock(int slot) override { calls.push_back("ScrollSlot " + std::to_string(slot)); }
    // A weapon is logged by its display name, then level and slot. The starting sword at level 1
    // in the first slot gives "Weapon Sword 1 0".
    void ShowWeapon(const EntitySO& w, int level, int slot) override {
        calls.push_back("Weapon " + w.EntityName + " " + std::to_string(level) + " " + std::to_string(slot));
    }
    // A scroll is logged by its asset name, not its display name. Two assets can share a display
    // name, and only the asset name tells which of them was passed to the panel.
    void ShowScroll(const EntitySO& s, int level, int slot) override {
        calls.push_back("Scroll " + s.name + " " + std::to_string(level) + " " + std::to_string(slot));
    }
    void ShowArtifact(const EntitySO& a, int level) override {
        calls.push_back("Artifact " + a.EntityName + " " + std::to_string(level));
    }
    // Kept in call order. Tests compare the whole list or look at the last entries, so an extra
    // call from the inventory shifts what they find.
    std::vector<std::string> calls;
};

// A run whose character starts with items' "Sword" (damage 12) and whose panel is a spy.
struct InventoryRun {
    // The sword, the starting weapon and the scene hook are all set before Load, because the scene
    // is built and the player initialised from them. A spy attached after Load would miss Init,
    // the slot unlocks and the starting weapon.
    InventoryRun() {
        sword = &items.Weapon("Sword", 12);
        run.so.StartingWeapon = sword;
        run.setup.extra = [this](engine::Scene& scene) {
            panel = &scene.CreateObject("InventoryPanel").AddComponent<SpyPanel>();
            // Only the root objects themselves are searched, not their children, so the Inventory
            // component has to sit on a root for the spy to be attached.
            for (engine::Transform* root : scene.Roots())
                if (Inventory* inv = root->gameObject().GetComponent<Inventory>()) inv->_InventoryUI = panel;
        };
        run.Load();
        inventory = run.parts.inventory.Get();
    }
    TestItems items;  // before the run: the run's objects point at the definitions
    PlayerRun run;
    WeaponSO* sword = nullptr;
    engine::Ref<SpyPanel> panel;
    // Taken after Load and not owned. It points into the loaded scene and is good only as long as
    // that scene is.
    Inventory* inventory = nullptr;
};

}  // namespace

TEST(Inventory, ARunStartsWithTheStartingWeaponAtLevelOneAndTheRealDamageTotal) {
    InventoryRun f;
    ASSERT_NE(f.inventory, nullptr);
    EXPECT_EQ(f.run.player->PlayerInventoryService(), f.inventory);
    EXPECT_EQ(f.run.player->PlayerWeaponService(), f.run.parts.weapons.Get());
    // The entry point and GameManager both initialise the player: the weapon is added once.
    ASSERT_EQ(f.inventory->Weapons().size(), 1u);
    // The cast gives access to the concrete test weapon and also proves that the held object was
    // made from the template of the item definition.
    CountingWeapon* weapon = dynamic_cast<CountingWeapon*>(f.inventory->Weapons()[0].Weapon());
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->WeaponSO(), f.sword);
    EXPECT_EQ(weapon->Level(), 1);
    EXPECT_EQ(weapon->Damage(), 12);
    EXPECT_EQ(weapon->transform().Parent(), f.run.parts.weaponsContainer.Get());
    EXPECT_EQ(weapon->transform().LocalPosition(), glm::vec3(0.0f));
    // The stats panel shows the weapon's damage before any pick, not the stat block's default.
    EXPECT_EQ(f.run.stats->Damage(), 12.0f);
    // The whole start sequence is compared: Init, the four weapon slots, the four scroll slots,
    // and only then the starting weapon. Changing the default number of slots or the order of
    // initialisation changes this list.
    EXPECT_EQ(f.panel->calls,
              (std::vector<std::string>{"Init", "WeaponSlot 0", "WeaponSlot 1", "WeaponSlot 2",
                                        "WeaponSlot 3", "ScrollSlot 0", "ScrollSlot 1", "ScrollSlot 2",
                                        "ScrollSlot 3", "Weapon Sword 1 0"}));

    // Picking it again levels it up; the damage total follows through the stat block.
    f.run.log().ClearCaptured();
    // The pick goes through the stat block and not straight to the inventory, so this one call
    // must both raise the weapon's level and refresh the damage total.
    f.run.stats->ApplyStat(f.sword, Rarity::Epic);
    EXPECT_EQ(f.inventory->Weapons().size(), 1u);
    EXPECT_EQ(weapon->Level(), 2);
    EXPECT_EQ(weapon->Damage(), 12);  // a level never changes the damage of one hit
    EXPECT_TRUE(f.run.log().HasLine(engine::LogLevel::Info, "Sword level up!"));
    EXPECT_EQ(f.panel->calls.back(), "Weapon Sword 2 0");
    // Damage 12 times level 2 gives 24, while the damage of a single hit stays at 12.
    EXPECT_EQ(f.run.stats->Damage(), 24.0f);
    EXPECT_EQ(gametest::WarningCount(f.run.log()), 0u);
}

// The starting sword takes one of the four weapon slots, so three more weapons fill the row and
// the spear is the fifth.
TEST(Inventory, AFifthWeaponIsRefusedWhileEveryHeldOneStillLevelsUp) {
    InventoryRun f;
    WeaponSO& bow = f.items.Weapon("Bow", 5);
    WeaponSO& axe = f.items.Weapon("Axe", 7);
    WeaponSO& wand = f.items.Weapon("Wand", 3);
    WeaponSO& spear = f.items.Weapon("Spear", 9);
    for (WeaponSO* w : {&bow, &axe, &wand}) EXPECT_TRUE(f.inventory->AddWeapon(w, Rarity::Common));
    ASSERT_EQ(f.inventory->Weapons().size(), 4u);

    f.run.log().ClearCaptured();
    // WouldAccept is the question and AddWeapon the act. They must agree, or an item could be
    // offered that is then refused.
    EXPECT_FALSE(f.inventory->WouldAccept(&spear));
    EXPECT_FALSE(f.inventory->AddWeapon(&spear, Rarity::Legendary));
    EXPECT_TRUE(f.run.log().HasLine(engine::LogLevel::Info, "Inventory full!"));
    EXPECT_EQ(f.inventory->Weapons().size(), 4u);
    // Level 0 means "not held"; the refused weapon must leave no entry behind.
    EXPECT_EQ(f.inventory->GetItemLevel(&spear), 0);

    // The search comes before the limit.
    EXPECT_TRUE(f.inventory->WouldAccept(&axe));
    // The row is still full here. The axe is found among the held weapons first, so it gains a
    // level and needs no free slot.
    EXPECT_TRUE(f.inventory->AddWeapon(&axe, Rarity::Common));
    EXPECT_EQ(f.inventory->GetItemLevel(&axe), 2);
    // Level 2 in slot 2: slots count from 0 in the order taken, so sword is 0, bow 1 and axe 2. A
    // level-up keeps the slot.
    EXPECT_EQ(f.panel->calls.back(), "Weapon Axe 2 2");
    EXPECT_EQ(f.run.Count("Spear"), 0);  // a refused weapon is never made
}

TEST(Inventory, ScrollsAreMatchedByNameAndEveryPickAppliesItsOwnRarity) {
    InventoryRun f;
    gametest::JournalScroll& speed = f.items.Scroll("speed_a", "Hyperspeed");
    gametest::JournalScroll& speedAgain =
        f.items.Scroll("speed_b", "Hyperspeed");  // same name, another asset
    EXPECT_TRUE(f.inventory->AddScroll(&speed, Rarity::Common));
    f.run.log().ClearCaptured();
    EXPECT_TRUE(f.inventory->AddScroll(&speedAgain, Rarity::Legendary));

    ASSERT_EQ(f.inventory->Scrolls().size(), 1u);
    const ScrollWrapper& held = f.inventory->Scrolls()[0].Scroll();
    // The first asset stays the held one; the second pick only raises its level.
    EXPECT_EQ(held.ScrollSO(), &speed);
    EXPECT_EQ(held.Level(), 2);
    EXPECT_EQ(held.Rarity(), Rarity::Common);  // the first pick's, kept
    // The held asset applies each step, at the rarity of each pick.
    EXPECT_EQ(f.items.journal, (std::vector<std::string>{"speed_a 0 1", "speed_a 4 2"}));
    EXPECT_TRUE(f.run.log().HasLine(engine::LogLevel::Info, "Hyperspeed level up!"));
    // The panel shows the second asset's picture.
    EXPECT_EQ(f.panel->calls.back(), "Scroll speed_b 2 0");
    // The level is looked up by display name too, so the asset that is not held reports the level
    // of the one that is.
    EXPECT_EQ(f.inventory->GetItemLevel(&speedAgain), 2);
}

TEST(Inventory, AFifthScrollIsRefusedAndArtifactsHaveNoLimit) {
    InventoryRun f;
    for (const char* name : {"A", "B", "C", "D"})
        EXPECT_TRUE(f.inventory->AddScroll(&f.items.Scroll(name, name), Rarity::Rare));
    gametest::JournalScroll& fifth = f.items.Scroll("E", "E");
    // Emptied after the four accepted scrolls have written to it, so that any entry found later
    // could only come from the refused fifth.
    f.items.journal.clear();
    f.run.log().ClearCaptured();
    EXPECT_FALSE(f.inventory->WouldAccept(&fifth));
    EXPECT_FALSE(f.inventory->AddScroll(&fifth, Rarity::Rare));
    EXPECT_TRUE(f.run.log().HasLine(engine::LogLevel::Info, "Scroll inventory full!"));
    EXPECT_TRUE(f.items.journal.empty());
    EXPECT_EQ(f.inventory->Scrolls().size(), 4u);

    ArtifactSO& coin = f.items.Artifact("Old Coin");
    // Three picks of the same artifact make one entry at level 3, not three entries.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(f.inventory->WouldAccept(&coin));
        EXPECT_TRUE(f.inventory->AddArtifact(&coin));
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(f.inventory->AddArtifact(&f.items.Artifact("A" + std::to_string(i))));
    // One coin entry and six different artifacts make seven, well past the four slots that limit
    // weapons and scrolls.
    ASSERT_EQ(f.inventory->Artifacts().size(), 7u);
    EXPECT_EQ(f.inventory->GetItemLevel(&coin), 3);
    // The six new artifacts made the last six panel calls, so the seventh from the end is the
    // third pick of the coin.
    EXPECT_EQ(f.panel->calls[f.panel->calls.size() - 7], "Artifact Old Coin 3");
}

TEST(Inventory, WhatWouldBeAcceptedFollowsTheFreeSlotsOfEachKind) {
    InventoryRun f;
    WeaponSO& bow = f.items.Weapon("Bow");
    gametest::JournalScroll& scroll = f.items.Scroll("luck", "Luck");
    ArtifactSO& artifact = f.items.Artifact("Charm");
    // An item that is neither weapon, scroll nor artifact. The inventory has no place for such a
    // kind and must refuse it, as it does a null item.
    struct OtherItem : EntitySO {
    } other;
    struct Row {
        const EntitySO* item;
        bool accepted;
    };
    for (const Row& row : {Row{f.sword, true}, Row{&bow, true}, Row{&scroll, true}, Row{&artifact, true},
                           Row{&other, false}, Row{nullptr, false}}) {
        SCOPED_TRACE(row.item ? row.item->EntityName : "none");
        EXPECT_EQ(f.inventory->WouldAccept(row.item), row.accepted);
    }
    // The limits can be changed during a run. With a limit of 1 the held sword is still accepted,
    // since it would level up, while the bow would need a second slot.
    f.inventory->SetMaxWeapons(1);  // the one held fills the row
    f.inventory->SetMaxScrolls(0);
    EXPECT_TRUE(f.inventory->WouldAccept(f.sword));
    EXPECT_FALSE(f.inventory->WouldAccept(&bow));
    EXPECT_FALSE(f.inventory->WouldAccept(&scroll));
    // Artifacts have no slots, so neither limit touches them.
    EXPECT_TRUE(f.inventory->WouldAccept(&artifact));
}

TEST(Inventory, LevelsAndTheHeldItemsForLevelUpsComeInTheOrderFirstTaken) {
    InventoryRun f;
    WeaponSO& bow = f.items.Weapon("Bow");
    WeaponSO& axe = f.items.Weapon("Axe");
    f.inventory->AddWeapon(&bow, Rarity::Common);
    f.inventory->AddWeapon(&axe, Rarity::Common);
    gametest::JournalScroll& a = f.items.Scroll("a", "A");
    gametest::JournalScroll& b = f.items.Scroll("b", "B");
    f.inventory->AddScroll(&a, Rarity::Common);
    f.inventory->AddScroll(&b, Rarity::Common);
    for (int i = 0; i < 5; ++i) f.inventory->AddArtifact(&f.items.Artifact("Art" + std::to_string(i)));

    // Weapons come first and then scrolls, each in the order taken. The five artifacts are left
    // out, although they are held.
    EXPECT_EQ(f.inventory->GetAllowedItemsForLevelUp(),
              (std::vector<const EntitySO*>{f.sword, &bow, &axe, &a, &b}));
    // A weapon is looked up by its name: another asset of the same name reports its level.
    WeaponSO& bowCopy = f.items.Weapon("Bow");
    // The second pick of the bow raises it to level 2, which is what the copy must then report.
    f.inventory->AddWeapon(&bow, Rarity::Common);
    EXPECT_EQ(f.inventory->GetItemLevel(&bowCopy), 2);
    EXPECT_EQ(f.inventory->GetItemLevel(&f.items.Weapon("Mace")), 0);
    EXPECT_EQ(f.inventory->GetItemLevel(nullptr), 0);
}

// The blade starts at level 1 and two more picks bring it to 3; the sling is at level 1. The total
// is 12 * 3 + 5 * 1 = 41.
TEST(Inventory, TheDamageTotalIsDamageTimesLevelOverTheHeldWeapons) {
    TestItems items;
    PlayerRun run;
    WeaponSO& melee = items.Weapon("Blade", 12);
    WeaponSO& ranged = items.Weapon("Sling", 5);
    run.so.StartingWeapon = &melee;
    run.Load();
    Inventory& inventory = *run.parts.inventory;
    inventory.AddWeapon(&melee, Rarity::Common);
    inventory.AddWeapon(&melee, Rarity::Common);
    inventory.AddWeapon(&ranged, Rarity::Common);
    EXPECT_EQ(run.parts.weapons->TotalDamage(), 41.0f);
    // TotalDamage only answers with the sum; after UpdateTotalDamage the stat block must hold the
    // same 41.
    run.parts.weapons->UpdateTotalDamage();
    EXPECT_EQ(run.stats->Damage(), 41.0f);
}

TEST(Inventory, AWeaponWithoutAUsableTemplateIsRefusedWithAWarning) {
    InventoryRun f;
    WeaponSO empty;
    empty.name = "empty_asset";
    empty.EntityName = "Empty";
    EXPECT_FALSE(f.inventory->AddWeapon(&empty, Rarity::Common));
    EXPECT_TRUE(
        f.run.log().HasLine(engine::LogLevel::Warning, "Inventory: the weapon empty_asset cannot be made"));
    // The copy keeps both names, so the second warning also speaks of empty_asset. Only the
    // template differs: it makes an object, but one without a weapon component.
    WeaponSO plain = empty;
    plain.WeaponTemplate = engine::Template(
        "Plain", [](engine::Scene& s) -> engine::GameObject& { return s.CreateObject("Plain"); });
    EXPECT_FALSE(f.inventory->AddWeapon(&plain, Rarity::Common));
    EXPECT_TRUE(f.run.log().HasLine(engine::LogLevel::Warning,
                                    "Inventory: the template of empty_asset carries no weapon"));
    EXPECT_FALSE(f.inventory->AddWeapon(nullptr, Rarity::Common));
    // Three refusals leave just the starting sword; a failed pick must not leave a half-made entry
    // in a slot.
    EXPECT_EQ(f.inventory->Weapons().size(), 1u);
}
