// The authored weapons: their definitions and templates, the character's starting weapon in the
// run scene, and reaches that work from the weapon container's height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inventory/Inventory.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "Player/Quillo.h"
#include "SceneFixture.h"
#include "WeaponFixture.h"
#include "Weapons/MeleeWeapon.h"
#include "Weapons/RangeWeapon.h"
#include "Weapons/SampleBullet.h"
#include "Weapons/WeaponSO.h"
#include "content/GameAssets.h"
#include "content/PlayerBuilder.h"
#include "content/Scenes.h"
#include "engine/container/Container.h"

using gametest::SceneFixture;

namespace {

// Loads the full run scene and keeps pointers to its player and inventory. Both belong to that
// scene, so they hold only while it stays loaded; a test that loads another scene must fetch them
// again.
struct RunWorld : SceneFixture {
    RunWorld() {
        engine.LoadSceneNow(content::kRunScene);
        player = &Get<Quillo>("Player");
        inventory = player->PlayerInventoryService();
    }
    const content::AssetLibrary& library() { return content::Assets(engine.ActiveScene()); }
    Quillo* player = nullptr;
    Inventory* inventory = nullptr;
};

}  // namespace

TEST(WeaponContent, EveryWeaponIsMadeFromItsTemplateAsItsKindWithAPlausibleReach) {
    RunWorld f;
    ASSERT_NE(f.inventory, nullptr);
    int melee = 0;
    int ranged = 0;
    engine::Container& container = f.engine.ActiveScene().GetContainer();
    const std::vector<const WeaponSO*> weapons = f.library().All<WeaponSO>();
    // A lower bound, as are the counts per kind at the end, so adding weapons does not break the
    // test.
    EXPECT_GE(weapons.size(), 5u);
    for (const WeaponSO* so : weapons) {
        SCOPED_TRACE(so->name);
        EXPECT_FALSE(so->EntityName.empty());
        EXPECT_FALSE(so->EntityDescription.empty());
        EXPECT_TRUE(so->OfferedFor(ItemSource::LevelUp));
        EXPECT_GT(so->Damage, 0);
        engine::GameObject& copy = container.Instantiate(so->WeaponTemplate);
        WeaponBase* weapon = copy.GetComponent<WeaponBase>();
        ASSERT_NE(weapon, nullptr);
        // Compared by address: the weapon must point at the very definition it was made from, as
        // an equal copy would not match on a later pick.
        EXPECT_EQ(weapon->WeaponSO(), so);  // a second pick is recognised
        // The kind is found from the component's real type. A weapon of a third kind lands in the
        // failing branch until it gets a reach range of its own here.
        if (auto* m = dynamic_cast<MeleeWeapon*>(weapon)) {
            ++melee;
            EXPECT_TRUE(m->_VFX);
            EXPECT_GE(so->DistanceAttack, 2.0f);
            EXPECT_LE(so->DistanceAttack, 3.0f);
        } else if (auto* r = dynamic_cast<RangeWeapon*>(weapon)) {
            ++ranged;
            EXPECT_GE(so->DistanceAttack, 8.0f);
            EXPECT_LE(so->DistanceAttack, 12.0f);
            // The bullet is made straight from the weapon's template, so a wrong or missing
            // component shows up without having to fire.
            engine::GameObject& bullet = container.Instantiate(r->_BulletTemplate);
            EXPECT_NE(bullet.GetComponent<SampleBullet>(), nullptr);
        } else {
            ADD_FAILURE() << "neither melee nor ranged";
        }
    }
    EXPECT_GE(melee, 2);
    EXPECT_GE(ranged, 2);
}

TEST(WeaponContent, TheCharacterStartsWithItsWeaponWhichLevelsUpWhenPickedAgain) {
    RunWorld f;
    const PlayerSO* character = content::RunCharacter(f.engine.ActiveScene());
    ASSERT_NE(character, nullptr);
    const WeaponSO* start = character->StartingWeapon;
    ASSERT_NE(start, nullptr);
    // Must stop the test on failure, because the next line takes the first entry without a check.
    ASSERT_EQ(f.inventory->Weapons().size(), 1u);
    WeaponBase& weapon = *f.inventory->Weapons()[0].Weapon();
    EXPECT_EQ(weapon.WeaponSO(), start);
    EXPECT_EQ(weapon.transform().Parent()->gameObject().GetName(), "WeaponsContainer");
    PlayerStats& stats = f.Get<PlayerStats>("PlayerStats");
    // With the starting weapon at level 1, the damage stat equals the weapon's own damage, with
    // nothing added to it.
    EXPECT_EQ(stats.Damage(), static_cast<float>(start->Damage));

    // Applying the definition already held must raise the existing weapon's level rather than add
    // a second entry. Damage grows by the base amount: a weapon of 10 would read 10 at level 1 and
    // 20 at level 2.
    stats.ApplyStat(start, Rarity::Common);
    EXPECT_EQ(f.inventory->Weapons().size(), 1u);
    EXPECT_EQ(weapon.Level(), 2);
    EXPECT_EQ(stats.Damage(), static_cast<float>(2 * start->Damage));
    EXPECT_EQ(gametest::WarningCount(f.log()), 0u);
}

TEST(WeaponContent, TheStartingWeaponReachesAnEnemyAtTheCharactersSide) {
    RunWorld f;
    // An enemy stops within a unit of the character's feet to attack it.
    const glm::vec3 feet = f.player->transform().Position();
    // The enemy stands one unit sideways at foot height, while reach is measured from the higher
    // weapon container. The real distance is therefore the slanted one: a container 1 unit up
    // would make it about 1.41, and a reach of just 1 would miss.
    gametest::FakeEnemy& enemy = gametest::AddEnemy(f.engine.ActiveScene(), f.runtime.GetPhysics(), "Enemy",
                                                    feet + glm::vec3(1.0f, 0.0f, 0.0f));
    // A single frame is enough: the first attack comes without an initial wait, and it must land
    // exactly once.
    f.Frames(1);
    EXPECT_EQ(enemy.hits.size(), 1u);
}
