// Item definitions: the rarity colours, and the item asset types with their shared fields, the
// sources as names, display names unique among all items, and scrolls made as their class.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Artifacts/ArtifactSO.h"
#include "Player/PlayerStats.h"
#include "Scrolls/ScrollSO.h"
#include "Weapons/WeaponSO.h"
#include "content/AssetLibrary.h"
#include "content/ItemAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using content::AssetFile;
using content::AssetLibrary;

namespace {

// Adds nothing to EntitySO; it only gives the colour functions an object to be called on.
struct AnyItem : EntitySO {};

// The two scroll classes have an empty Apply, because these tests only ask which class an asset
// file is turned into.
struct QuickScroll : ScrollSO {
    void Apply(PlayerStats&, Rarity, int) const override {}
};
struct SlowScroll : ScrollSO {
    void Apply(PlayerStats&, Rarity, int) const override {}
};

// Weapons and artifacts use the game's own asset types, while the scroll type is built from the
// two classes above. The error messages can then list a fixed pair of class names, whatever
// scrolls the game has.
std::vector<content::AssetType> ItemTypes() {
    return {content::WeaponAssetType(), content::ArtifactAssetType(),
            content::ItemFields<ScrollSO>(content::kScrollsFolder)
                .Class<QuickScroll>("QuickScroll")
                .Class<SlowScroll>("SlowScroll")
                .Type()};
}

// The only template the weapon files can name. It is looked up as "SwordLook"; the object it makes
// has another name, so the two cannot be mixed up.
std::vector<engine::Template> ItemTemplates() {
    return {engine::Template(
        "SwordLook", [](engine::Scene& s) -> engine::GameObject& { return s.CreateObject("Sword"); })};
}

// Builds the JSON text of one item. sources and own are pasted in as raw JSON, which lets a test
// pass a value of the wrong type. own must hold at least one field, since a comma comes before it.
std::string Item(const std::string& name, const std::string& sources, const std::string& own) {
    return R"({"EntityName": ")" + name + R"(", "EntityIcon": "icons/x.png", "Source": )" + sources +
           R"(, "EntityDescription": "Something.", )" + own + "}";
}
const std::string kSword =
    R"("WeaponTemplate": "SwordLook", "Cooldown": 0.8, "DistanceAttack": 2.5, "Damage": 12)";
// Differs from kSword only in its damage of 0, so the range check on that field is the one thing
// that can fail.
const std::string kSwordNoDamage =
    R"("WeaponTemplate": "SwordLook", "Cooldown": 0.8, "DistanceAttack": 2.5, "Damage": 0)";
const std::string kCharm = R"("_Rarity": "Epic")";

}  // namespace

TEST(EntitySO, RaritiesAreWrittenInTheirColoursAndAnythingElseInGrey) {
    const AnyItem item;
    const glm::vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
    struct Row {
        int rarity;
        glm::vec4 colour;
    };
    // The numbers -1 and 5 lie just outside the enum and must give grey, not read past a table.
    // Common, number 0, is grey as well.
    for (const Row& row : {Row{-1, grey}, Row{0, grey}, Row{1, {0.0f, 1.0f, 0.0f, 1.0f}},
                           Row{2, {22.0f / 255.0f, 165.0f / 255.0f, 247.0f / 255.0f, 1.0f}},
                           Row{3, {223.0f / 255.0f, 22.0f / 255.0f, 247.0f / 255.0f, 1.0f}},
                           Row{4, {247.0f / 255.0f, 113.0f / 255.0f, 22.0f / 255.0f, 1.0f}}, Row{5, grey}}) {
        SCOPED_TRACE(row.rarity);
        EXPECT_EQ(item.GetRarityColor(static_cast<Rarity>(row.rarity)), row.colour);
    }
    const glm::vec4 magenta(1.0f, 0.0f, 1.0f, 1.0f);
    // Each pair of hex digits is one channel from 0 to 255: 16 is 22, A5 is 165 and F7 is 247,
    // each then divided by 255. The next line shows that lower-case digits are read too.
    EXPECT_EQ(item.HexToColor("#16A5F7"), item.GetRarityColor(Rarity::Rare));
    EXPECT_EQ(item.HexToColor("#df16f7"), item.GetRarityColor(Rarity::Epic));
    // The text must be a # and exactly six hex digits. A missing #, five or seven digits, or a
    // letter such as G gives magenta, which is none of the rarity colours.
    for (const char* bad : {"", "16A5F7", "#16A5F", "#16A5F7A", "#GGA5F7", "red"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(item.HexToColor(bad), magenta);
    }
}

TEST(ItemAssets, ItemsCarryTheSharedFieldsTheirOwnAndScrollsTheirClass) {
    AssetLibrary library(ItemTypes(), ItemTemplates());
    std::vector<std::string> errors;
    // One file of each kind is loaded in a single call, so the shared fields are read through all
    // three asset types.
    ASSERT_TRUE(library.LoadFiles(
        {{"Weapons/Sword.json", Item("Sword", R"(["LevelUp", "Chest"])", kSword)},
         {"Artifacts/Charm.json", Item("Charm", "[]", kCharm)},
         {"Scrolls/Quick.json", Item("Quick", R"(["LevelUp"])", R"("Class": "QuickScroll")")}},
        errors))
        << (errors.empty() ? "" : errors[0]);
    const WeaponSO* sword = library.Get<WeaponSO>("Sword");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->name, "Sword");
    EXPECT_EQ(sword->EntityIcon, "icons/x.png");
    // The sources keep the order in which the file lists them.
    EXPECT_EQ(sword->Source, (std::vector<ItemSource>{ItemSource::LevelUp, ItemSource::Chest}));
    EXPECT_TRUE(sword->OfferedFor(ItemSource::Chest));
    EXPECT_FALSE(sword->OfferedFor(ItemSource::Jub));
    EXPECT_EQ(sword->WeaponTemplate.Name(), "SwordLook");
    EXPECT_EQ(sword->Cooldown, 0.8f);
    EXPECT_EQ(sword->DistanceAttack, 2.5f);
    EXPECT_EQ(sword->Damage, 12);
    const ArtifactSO* charm = library.Get<ArtifactSO>("Charm");
    ASSERT_NE(charm, nullptr);
    EXPECT_EQ(charm->Rarity(), Rarity::Epic);
    // An empty source list is valid: the item loads, but is offered nowhere.
    EXPECT_TRUE(charm->Source.empty());
    const ScrollSO* quick = library.Get<ScrollSO>("Quick");
    ASSERT_NE(quick, nullptr);
    // The pointer is to the base class, so only the cast shows that the "Class" field chose the
    // class that was made.
    EXPECT_NE(dynamic_cast<const QuickScroll*>(quick), nullptr);
    EXPECT_EQ(quick->EntityName, "Quick");
}

TEST(ItemAssets, BadItemFilesAreNamedWithTheFieldAndTheReason) {
    struct Row {
        std::vector<AssetFile> files;
        std::string message;
    };
    // Each row spoils one thing and gives the full message: the file, the field, the value found
    // and what is allowed. In the row with two files each is valid by itself; the clash of names
    // is reported on the artifact, and the message points to the weapon that has the name already.
    const std::vector<Row> rows{
        {{{"Weapons/Sword.json", Item("Sword", R"(["Shop"])", kSword)}},
         R"(Weapons/Sword.json: field "Source" lists "Shop", which is not "Chest", "Jub" or "LevelUp")"},
        {{{"Weapons/Sword.json", Item("Sword", R"(["Chest", "Chest"])", kSword)}},
         R"(Weapons/Sword.json: field "Source" lists "Chest" twice)"},
        {{{"Weapons/Sword.json", Item("Sword", R"("Chest")", kSword)}},
         R"(Weapons/Sword.json: field "Source" must be a list of "Chest", "Jub" or "LevelUp", not text)"},
        {{{"Artifacts/Charm.json", Item("Charm", "[]", R"("_Rarity": "Mythic")")}},
         R"(Artifacts/Charm.json: field "_Rarity" is "Mythic", which is not "Common", "Uncommon", "Rare", "Epic" or "Legendary")"},
        // Display names are unique among all items, whatever their kind.
        {{{"Weapons/Sword.json", Item("Sword", "[]", kSword)},
          {"Artifacts/Charm.json", Item("Sword", "[]", kCharm)}},
         R"(Artifacts/Charm.json: field "EntityName" is "Sword", which Weapons/Sword.json already has)"},
        {{{"Weapons/Sword.json", Item("Sword", "[]", kSwordNoDamage)}},
         R"(Weapons/Sword.json: field "Damage" is 0, outside the allowed range 1 to 10000)"},
        {{{"Weapons/Sword.json",
           Item("Sword", "[]",
                R"("WeaponTemplate": "Nothing", "Cooldown": 1, "DistanceAttack": 2, "Damage": 1)")}},
         R"(Weapons/Sword.json: field "WeaponTemplate" names "Nothing", which is not a template)"},
        {{{"Scrolls/Quick.json", Item("Quick", "[]", R"("Class": "FastScroll")")}},
         R"(Scrolls/Quick.json: field "Class" is "FastScroll", which is not "QuickScroll" or "SlowScroll")"},
        {{{"Scrolls/Quick.json", Item("Quick", "[]", R"("Rank": 1)")}},
         R"(Scrolls/Quick.json: field "Class" is missing (it names one of "QuickScroll" or "SlowScroll"))"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // A new library for each row, so names and errors from one row cannot affect the next.
        AssetLibrary library(ItemTypes(), ItemTemplates());
        std::vector<std::string> errors;
        EXPECT_FALSE(library.LoadFiles(row.files, errors));
        // The message is searched for among all errors, because one mistake may lead to further
        // messages.
        EXPECT_NE(std::find(errors.begin(), errors.end(), row.message), errors.end())
            << (errors.empty() ? "no message" : errors[0]);
        // Loading is all or nothing: even the valid sword in the row with two files must not stay
        // in the library.
        EXPECT_EQ(library.Count(), 0u);
    }
}
