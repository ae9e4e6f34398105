// The game's item content: a scroll asset for every scroll class, artifacts, a picture that
// can be read for every item, and a catalog with items for the level-up screen and for chests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "Artifacts/ArtifactSO.h"
#include "Scrolls/ScrollSO.h"
#include "Weapons/WeaponSO.h"
#include "content/GameAssets.h"
#include "content/ItemAssets.h"
#include "content/ItemCatalog.h"
#include "engine/render/PngFile.h"

namespace {

// The assets are loaded on the first call and shared by the tests after that. The errors are
// static as well and declared first, because loading fills them; a bad asset therefore fails each
// test that asks for the library, with the first message shown.
const content::AssetLibrary& Library() {
    static std::vector<std::string> errors;
    static const std::unique_ptr<content::AssetLibrary> library = content::LoadGameAssets(errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return *library;
}

}  // namespace

TEST(ItemContent, EveryScrollClassHasAnAssetAndThereAreArtifacts) {
    const content::AssetType scrolls = content::ScrollAssetType();
    for (const std::string& name : scrolls.ClassNames()) {
        // An instance is made only to learn the class behind the name, for comparison with the
        // loaded assets.
        const std::shared_ptr<ScrollSO> made = std::static_pointer_cast<ScrollSO>(scrolls.Make(name, name));
        const std::vector<const ScrollSO*> all = Library().All<ScrollSO>();
        // The exact dynamic type is compared and must occur once, so both a class without an asset
        // and a class with two of them fail.
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [&](const ScrollSO* scroll) { return typeid(*scroll) == typeid(*made); }),
                  1)
            << name;
    }
    // A new scroll class needs its asset and a higher number here.
    EXPECT_EQ(Library().All<ScrollSO>().size(), 21u);
    EXPECT_GE(Library().All<ArtifactSO>().size(), 3u);
}

TEST(ItemContent, EveryItemHasADescriptionASourceAndAPictureThatReads) {
    for (const EntitySO* item : content::ItemCatalog(Library())) {
        EXPECT_FALSE(item->EntityName.empty()) << item->name;
        EXPECT_FALSE(item->EntityDescription.empty()) << item->name;
        // An item without a source would never match a draw by source.
        EXPECT_FALSE(item->Source.empty()) << item->name;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        std::string error;
        // EntityIcon is a path relative to the pictures folder. The file is really decoded, so a
        // missing or damaged picture fails here and not on screen.
        EXPECT_TRUE(engine::ReadPngFile(content::PicturesFolder() + "/" + item->EntityIcon, width, height, rgba,
                                        error))
            << item->name << ": " << error;
        EXPECT_GE(width, 64) << item->name;
        EXPECT_EQ(width, height) << item->name;
    }
}

TEST(ItemContent, TheCatalogHoldsEveryItemOnceWithLevelUpItemsAndTwoDistinctChestItems) {
    const std::vector<const EntitySO*> catalog = content::ItemCatalog(Library());
    // A set of pointers drops repeats, so equal sizes mean that no asset is listed twice.
    const std::set<const EntitySO*> distinct(catalog.begin(), catalog.end());
    EXPECT_EQ(distinct.size(), catalog.size());
    EXPECT_EQ(catalog.size(), Library().All<WeaponSO>().size() + Library().All<ScrollSO>().size() +
                                  Library().All<ArtifactSO>().size());
    // An item with several sources counts for each of them, so the two counts below may overlap.
    const auto offered = [&](ItemSource source) {
        return std::count_if(catalog.begin(), catalog.end(),
                             [source](const EntitySO* item) { return item->OfferedFor(source); });
    };
    EXPECT_GE(offered(ItemSource::Chest), 2);
    EXPECT_GE(offered(ItemSource::LevelUp), 3);
}
