// The character definition asset: the authored file, and the reasons a file is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/PlayerDefinition.h"

namespace {

std::string AuthoredText() {
    std::ifstream in(content::AssetPath(content::kPlayerAssetName));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The authored text with one passage replaced (which must be there).
std::string With(const std::string& from, const std::string& to) {
    std::string text = AuthoredText();
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(PlayerDefinition, TheAuthoredCharacterLoadsWithItsFileStemAsName) {
    const content::PlayerSOLoad load = content::LoadPlayerSO(content::AssetPath(content::kPlayerAssetName));
    ASSERT_TRUE(load.asset) << load.error;
    const PlayerSO& so = *load.asset;
    EXPECT_EQ(so.name, "Quillo");
    EXPECT_EQ(so.CharacaterName, "Quillo");
    EXPECT_EQ(so.StartingWeapon, nullptr);  // no weapon assets yet
    EXPECT_EQ(so.MaxHealth, 100);
    EXPECT_EQ(so.MoveSpeed, 5.0f);
    EXPECT_EQ(so.JumpPower, 5.0f);
    EXPECT_EQ(so.Drag, 1.0f);
    EXPECT_EQ(so.CriticalChance, 0.05f);
}

TEST(PlayerDefinition, AMissingMistypedUnknownOrOutOfRangeFieldRefusesTheFileNamingFileAndField) {
    const std::string file = "assets/Hero.json";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {With("  \"MaxHealth\": 100,\n", ""), "field \"MaxHealth\" is missing"},
        {With("\"MaxHealth\": 100", "\"MaxHealth\": \"100\""),
         "field \"MaxHealth\" must be an integer, not text"},
        {With("\"MaxHealth\": 100", "\"MaxHealth\": 100.5"),
         "field \"MaxHealth\" must be an integer, not a number"},
        {With("\"MaxHealth\": 100", "\"MaxHealth\": 0"), "field \"MaxHealth\" must be at least 1"},
        {With("\"MaxHealth\": 100", "\"MaxHealth\": 3000000000"),
         "field \"MaxHealth\" is out of the integer range"},
        {With("\"MoveSpeed\": 5", "\"MoveSpeed\": \"fast\""),
         "field \"MoveSpeed\" must be a number, not text"},
        {With("\"Drag\": 1", "\"Drag\": -1"), "field \"Drag\" must not be negative"},
        {With("\"Luck\": 0", "\"Luck\": 1e300"), "field \"Luck\" is out of range"},
        {With("\"CharacaterName\": \"Quillo\"", "\"CharacaterName\": 7"),
         "field \"CharacaterName\" must be text, not an integer"},
        {With("\"StartingWeapon\": null", "\"StartingWeapon\": \"Sword\""),
         "field \"StartingWeapon\" must be null (no weapon assets exist yet), not text"},
        {With("\"Drag\": 1", "\"Drag\": 1,\n  \"Dragg\": 1"), "unknown field \"Dragg\""},
        {"[1, 2]", "must hold one object of fields, not a list"},
        {With("\"Drag\": 1", "\"Drag\": 1,"), "not valid JSON ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const content::PlayerSOLoad load = content::ParsePlayerSO(c.text, file);
        EXPECT_FALSE(load.asset);
        EXPECT_EQ(load.error.rfind(file + ": " + c.error, 0), 0u) << load.error;
    }

    const content::PlayerSOLoad missing = content::LoadPlayerSO("/nonexistent/Nobody.json");
    EXPECT_FALSE(missing.asset);
    EXPECT_EQ(missing.error, "/nonexistent/Nobody.json: cannot be read");
}
