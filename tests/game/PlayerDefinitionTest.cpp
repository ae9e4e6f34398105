// The character definition asset: the authored file, its plausible ranges, and the reasons a
// file is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Player/PlayerSO.h"
#include "Weapons/WeaponSO.h"
#include "content/AssetLibrary.h"
#include "content/GameAssets.h"
#include "content/PlayerDefinition.h"
#include "content/WeaponTemplates.h"

namespace {

// The in-memory path under which every edited character text is loaded. Its stem makes the asset's
// name "Hero", which Loaded looks up, and the path begins each expected error message.
const std::string kFile = "Characters/Hero.json";

// A file that cannot be opened gives an empty string, not a failure here, so the trouble shows
// later, for instance as a passage With cannot find.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AuthoredText() {
    return Read(content::AssetsFolder() + "/Characters/Quillo.json");
}

// The character file with the authored weapons, which it names.
std::vector<content::AssetFile> WithWeapons(const std::string& text) {
    std::vector<content::AssetFile> files{{kFile, text}};
    // The directory is walked in no fixed order, so the order of the weapons after the character
    // may differ between machines.
    for (const auto& entry : std::filesystem::directory_iterator(content::AssetsFolder() + "/Weapons"))
        files.push_back({"Weapons/" + entry.path().filename().string(), Read(entry.path().string())});
    return files;
}

// Each call makes a fresh library, so no asset or error of one case can reach the next.
content::AssetLibrary Library() {
    return content::AssetLibrary(content::GameAssetTypes(), content::WeaponTemplates());
}

// The authored text with one passage replaced (which must be there).
std::string With(const std::string& from, const std::string& to) {
    std::string text = AuthoredText();
    const std::size_t at = text.find(from);
    // An ASSERT would not compile in a function that returns a value, so a missing passage is
    // reported here and the text goes back unchanged. The match is literal, down to spaces and
    // digits: changing a value in the authored file means changing the passages here too.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The messages of loading one character file.
std::vector<std::string> Errors(const std::string& text) {
    content::AssetLibrary library = Library();
    std::vector<std::string> errors;
    const bool loaded = library.LoadFiles(WithWeapons(text), errors);
    // The return value and the messages must agree: a refusal gives at least one reason, and a
    // successful load gives none.
    EXPECT_EQ(loaded, errors.empty());
    return errors;
}

// The caller supplies the library because the returned definition comes from it and is read after
// this function ends.
const PlayerSO* Loaded(content::AssetLibrary& library, const std::string& text) {
    std::vector<std::string> errors;
    // The guard covers a load that fails without a message, where front() on an empty list would
    // be undefined.
    EXPECT_TRUE(library.LoadFiles(WithWeapons(text), errors)) << (errors.empty() ? "" : errors.front());
    return library.Get<PlayerSO>("Hero");
}

}  // namespace

// Unlike the other tests, this one loads the real asset folder, so the numbers below have to
// follow any rebalancing of the character.
TEST(PlayerDefinition, TheAuthoredCharacterLoadsWithItsFileStemAsName) {
    std::vector<std::string> errors;
    const auto library = content::LoadGameAssets(errors);
    ASSERT_TRUE(library) << errors.front();
    const PlayerSO* so = library->Get<PlayerSO>(content::kPlayerAssetName);
    ASSERT_NE(so, nullptr);
    EXPECT_EQ(so->name, "Quillo");
    EXPECT_EQ(so->CharacaterName, "Quillo");
    EXPECT_EQ(so->StartingWeapon, library->Get<WeaponSO>("QuillBlade"));
    // Two null pointers would pass the comparison above, so the weapon is also checked to exist.
    ASSERT_NE(so->StartingWeapon, nullptr);
    EXPECT_EQ(so->MaxHealth, 100);
    EXPECT_EQ(so->MoveSpeed, 5.0f);
    EXPECT_EQ(so->JumpPower, 5.0f);
    EXPECT_EQ(so->Drag, 1.0f);
    EXPECT_EQ(so->CriticalChance, 0.05f);
    EXPECT_EQ(library->FileOf("Quillo"), content::AssetsFolder() + "/Characters/Quillo.json");
}

TEST(PlayerDefinition, ValuesTheGameCannotPlayAreRefusedWithTheAllowedRange) {
    struct Case {
        std::string from, to, error;
    };
    // Some values probe the number handling as well as the range: 3000000000 does not fit a 32-bit
    // int, 18446744073709551615 is the largest unsigned 64-bit value, and 1e300 is beyond single
    // precision. The message must show each as given, not wrapped or turned to infinity.
    const Case cases[] = {
        {"\"JumpPower\": 5", "\"JumpPower\": 3e38",
         "field \"JumpPower\" is 3e+38, outside the allowed range 0 to 50"},
        {"\"MoveSpeed\": 5", "\"MoveSpeed\": 1e6",
         "field \"MoveSpeed\" is 1e+06, outside the allowed range 0 to 50"},
        {"\"AttackSpeed\": 1", "\"AttackSpeed\": -1",
         "field \"AttackSpeed\" is -1, outside the allowed range 0.1 to 20"},
        {"\"AttackSpeed\": 1", "\"AttackSpeed\": 0",
         "field \"AttackSpeed\" is 0, outside the allowed range 0.1 to 20"},
        {"\"CriticalChance\": 0.05", "\"CriticalChance\": 5",
         "field \"CriticalChance\" is 5, outside the allowed range 0 to 1"},
        {"\"CriticalMultiplier\": 2", "\"CriticalMultiplier\": 0.5",
         "field \"CriticalMultiplier\" is 0.5, outside the allowed range 1 to 100"},
        {"\"MaxHealth\": 100", "\"MaxHealth\": 0",
         "field \"MaxHealth\" is 0, outside the allowed range 1 to 100000"},
        {"\"MaxHealth\": 100", "\"MaxHealth\": 3000000000",
         "field \"MaxHealth\" is 3000000000, outside the allowed range 1 to 100000"},
        {"\"MaxHealth\": 100", "\"MaxHealth\": 18446744073709551615",
         "field \"MaxHealth\" is 18446744073709551615, outside the allowed range 1 to 100000"},
        {"\"HealthRegen\": 0", "\"HealthRegen\": -1",
         "field \"HealthRegen\" is -1, outside the allowed range 0 to 10000"},
        {"\"DamageResistance\": 0", "\"DamageResistance\": 0.95",
         "field \"DamageResistance\" is 0.95, outside the allowed range 0 to 0.9"},
        {"\"VampirismChance\": 0", "\"VampirismChance\": 1.5",
         "field \"VampirismChance\" is 1.5, outside the allowed range 0 to 1"},
        {"\"FireResistance\": 0", "\"FireResistance\": -0.1",
         "field \"FireResistance\" is -0.1, outside the allowed range 0 to 1"},
        {"\"Luck\": 0", "\"Luck\": 1e300", "field \"Luck\" is 1e+300, outside the allowed range 0 to 100"},
        {"\"Drag\": 1", "\"Drag\": -1", "field \"Drag\" is -1, outside the allowed range 0 to 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Comparing the whole list demands exactly one message, so a refused value may not set off
        // further errors.
        EXPECT_EQ(Errors(With(c.from, c.to)), std::vector<std::string>{kFile + ": " + c.error});
    }
}

TEST(PlayerDefinition, TheEndsOfEachRangeAreAllowedInSinglePrecision) {
    // Neither 0.1 nor 0.9 is exact in binary. As a float 0.1 is about 0.1000000015 and 0.9 about
    // 0.89999998, so a double read from the file and compared with float limits would fall just
    // outside at both ends.
    std::string text = With("\"AttackSpeed\": 1", "\"AttackSpeed\": 0.1");
    // The counts 21, 22 and 14 are the lengths of the passages searched for. A wrong count would
    // leave stray characters or eat into the next field, and a passage not found makes replace
    // throw.
    text.replace(text.find("\"DamageResistance\": 0"), 21, "\"DamageResistance\": 0.9");
    text.replace(text.find("\"CriticalChance\": 0.05"), 22, "\"CriticalChance\": 1");
    text.replace(text.find("\"JumpPower\": 5"), 14, "\"JumpPower\": 50");
    content::AssetLibrary library = Library();
    const PlayerSO* so = Loaded(library, text);
    ASSERT_NE(so, nullptr);
    EXPECT_EQ(so->AttackSpeed, 0.1f);
    EXPECT_EQ(so->DamageResistance, 0.9f);
    EXPECT_EQ(so->CriticalChance, 1.0f);
    EXPECT_EQ(so->JumpPower, 50.0f);
}

TEST(PlayerDefinition, AMissingMistypedOrUnknownFieldRefusesTheFileNamingFileAndField) {
    struct Case {
        // Here text is the complete file, not a passage, because the last case replaces the whole
        // content with a list.
        std::string text, error;
    };
    // The messages tell an integer from a number: 100.5 is refused for MaxHealth, while a whole 5
    // is fine for MoveSpeed, as the authored file shows. The removed MaxHealth line goes with its
    // comma and line end so the rest still parses, and Drag stays beside Dragg so that only the
    // unknown name is reported.
    const Case cases[] = {
        {With("  \"MaxHealth\": 100,\n", ""), "field \"MaxHealth\" is missing"},
        {With("\"MaxHealth\": 100", "\"MaxHealth\": \"100\""),
         "field \"MaxHealth\" must be an integer, not text"},
        {With("\"MaxHealth\": 100", "\"MaxHealth\": 100.5"),
         "field \"MaxHealth\" must be an integer, not a number"},
        {With("\"MoveSpeed\": 5", "\"MoveSpeed\": \"fast\""),
         "field \"MoveSpeed\" must be a number, not text"},
        {With("\"CharacaterName\": \"Quillo\"", "\"CharacaterName\": 7"),
         "field \"CharacaterName\" must be text, not an integer"},
        {With("\"StartingWeapon\": \"QuillBlade\"", "\"StartingWeapon\": \"Sword\""),
         "field \"StartingWeapon\" names \"Sword\", which is not a Weapons asset"},
        {With("\"StartingWeapon\": \"QuillBlade\"", "\"StartingWeapon\": null"),
         "field \"StartingWeapon\" must be the name of a Weapons asset, not null"},
        {With("\"StartingWeapon\": \"QuillBlade\"", "\"StartingWeapon\": 3"),
         "field \"StartingWeapon\" must be the name of a Weapons asset (text), not an integer"},
        {With("\"Drag\": 1", "\"Drag\": 1,\n  \"Dragg\": 1"), "unknown field \"Dragg\""},
        {"[1, 2]", "must hold one object of fields, not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // One message is expected even for the list, which must not also be reported as missing
        // every field.
        EXPECT_EQ(Errors(c.text), std::vector<std::string>{kFile + ": " + c.error});
    }
}
