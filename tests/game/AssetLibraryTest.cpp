// The asset library: two passes over every file of every type, references by name, and a message
// naming file and field for every problem. Built from JSON texts, with two small asset types of
// its own (blades, and heroes that carry them), and from folders on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Player/PlayerSO.h"
#include "content/AssetFields.h"
#include "content/AssetLibrary.h"
#include "content/GameAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using content::AssetFields;
using content::AssetFile;
using content::AssetLibrary;
using content::AssetType;

namespace {

// A plain struct with one member for each kind of plain value the field table can read, plus a
// template. Each member but name is tied to a JSON field in TestTypes(), so a new member stays at
// its default until it gets an entry there.
struct Blade {
    // Filled from the file name and not from a JSON field: Blades/Dagger.json gives "Dagger".
    // References and Get() look assets up by this name, while Title is just text.
    std::string name;
    std::string Title;
    int Level = 0;
    float Weight = 0.0f;
    bool Sharp = false;
    engine::Template Look;
};

struct Hero {
    std::string name;
    // Points at the very Blade that the library hands out, so tests compare addresses instead of
    // contents. A file must name a blade here, whereas Spare may be null and then reads as
    // nullptr.
    const Blade* Weapon = nullptr;
    const Blade* Spare = nullptr;
};

// Builds fresh descriptions on each call, so a test can add types to its own list without touching
// the others. The string given to AssetFields is both the folder of the files and the name that
// Reference() uses for its target.
std::vector<AssetType> TestTypes() {
    // Both ends of a range are allowed: the axe has Level 10 and Weight 5 and loads, while Level 0
    // and Weight 9 are refused.
    return {AssetFields<Blade>("Blades")
                .Text("Title", &Blade::Title)
                .Integer("Level", &Blade::Level, 1, 10)
                .Number("Weight", &Blade::Weight, 0.0f, 5.0f)
                .Flag("Sharp", &Blade::Sharp)
                .TemplateReference("Look", &Blade::Look, AssetType::Null::Refused)
                .Type(),
            AssetFields<Hero>("Heroes")
                .Reference("Weapon", &Hero::Weapon, "Blades", AssetType::Null::Refused)
                .Reference("Spare", &Hero::Spare, "Blades", AssetType::Null::Allowed)
                .Type()};
}

// A type with classes: its files name their class in "Class".
struct Charm {
    // The virtual destructor lets a LuckyCharm or CursedCharm be deleted through a pointer to
    // Charm.
    virtual ~Charm() = default;
    std::string name;
    std::string Word;
};
// The two classes add no members. They only give the "Class" field two names to choose from, and
// the field Word is declared once for the base.
struct LuckyCharm : Charm {};
struct CursedCharm : Charm {};

// The test types with the charms.
std::vector<AssetType> TypesWithCharms() {
    // Kept apart from TestTypes() because error messages list every asset folder: with Charms in
    // the common list, the expected "(Blades/, Heroes/)" would no longer match.
    std::vector<AssetType> types = TestTypes();
    types.push_back(AssetFields<Charm>("Charms")
                        .Class<LuckyCharm>("Lucky")
                        .Class<CursedCharm>("Cursed")
                        .Text("Word", &Charm::Word)
                        .Type());
    return types;
}

// The single template that "Look" can name. The tests look at its name and at IsSet(), so the
// object it builds can stay empty.
std::vector<engine::Template> TestTemplates() {
    return {engine::Template(
        "Shiny", [](engine::Scene& s) -> engine::GameObject& { return s.CreateObject("Shiny"); })};
}

// The base text that most cases break in one place with With(). Its passages matter: the first "2"
// is the level, the first "}" ends the object, and "Dagger" with its quotes is the title.
// Rewording it can move a replacement to another field or shift an expected column.
const std::string kDagger =
    R"({"Title": "Dagger", "Level": 2, "Weight": 0.5, "Sharp": true, "Look": "Shiny"})";
// Sits on the upper limits of both ranges, so each load that includes it also checks that the
// limits themselves are accepted.
const std::string kAxe = R"({"Title": "Axe", "Level": 10, "Weight": 5, "Sharp": false, "Look": "Shiny"})";
const std::string kHero = R"({"Weapon": "Dagger", "Spare": null})";

// Three files without a fault. Dagger is listed before Axe on purpose for the check of All(),
// which expects Axe first.
std::vector<AssetFile> GoodFiles() {
    return {{"Blades/Dagger.json", kDagger}, {"Blades/Axe.json", kAxe}, {"Heroes/Rook.json", kHero}};
}

// The text with one passage replaced (which must be there).
std::string With(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced, so a passage that occurs more than once must be given with
    // enough text around it to pick the right one.
    const std::size_t at = text.find(from);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot stand
    // in a function that returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    // Without this check a missing passage would make replace() throw std::out_of_range, since
    // npos lies past the end. This way the test fails with the passage in its message and goes on
    // with the unchanged text.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A folder of its own under the temporary folder, removed again at the end.
struct TempFolder {
    // The process id keeps test programs running at the same time apart. Within one process the
    // path is the same each time, so two of these must not be alive together: the second
    // constructor would empty the folder of the first.
    TempFolder()
        : path(std::filesystem::temp_directory_path() / ("velmarsh-assets-" + std::to_string(getpid()))) {
        // Clears what an earlier process with the same id may have left behind, for instance after
        // a crash that skipped the destructor.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    // Also runs when an ASSERT leaves the test early. remove_all deletes symbolic links themselves
    // and does not follow them, so a link to a device leaves the device alone.
    ~TempFolder() { std::filesystem::remove_all(path); }
    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((path / file).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a test calls LoadFolder.
        std::ofstream(path / file) << text;
    }
    // Returns a string and not a path, so that dir / "Blades/Axe.json" + ": ..." builds an
    // expected message: the slash binds tighter than the plus, and what follows is plain joining
    // of strings.
    std::string operator/(const std::string& rest) const { return (path / rest).string(); }
    std::filesystem::path path;
};

}  // namespace

TEST(AssetLibrary, ResolvesReferencesByNameToTypedAssetsAndTemplates) {
    AssetLibrary library(TestTypes(), TestTemplates());
    std::vector<std::string> errors;
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // the empty list of a good load.
    ASSERT_TRUE(library.LoadFiles(GoodFiles(), errors)) << errors.front();
    EXPECT_TRUE(errors.empty());
    // Two blades and one hero. The template is no asset and does not count.
    EXPECT_EQ(library.Count(), 3u);

    const Blade* dagger = library.Get<Blade>("Dagger");
    ASSERT_NE(dagger, nullptr);
    EXPECT_EQ(dagger->name, "Dagger");
    EXPECT_EQ(dagger->Title, "Dagger");
    EXPECT_EQ(dagger->Level, 2);
    // An exact comparison works because 0.5 has an exact binary form.
    EXPECT_EQ(dagger->Weight, 0.5f);
    EXPECT_TRUE(dagger->Sharp);
    EXPECT_EQ(dagger->Look.Name(), "Shiny");
    EXPECT_TRUE(dagger->Look.IsSet());

    const Hero* rook = library.Get<Hero>("Rook");
    ASSERT_NE(rook, nullptr);
    // Comparing pointers shows that the reference leads to the library's own blade and not to a
    // copy with equal fields.
    EXPECT_EQ(rook->Weapon, dagger);
    EXPECT_EQ(rook->Spare, nullptr);

    // Look-ups are typed: a name of another type reads as none.
    EXPECT_EQ(library.Get<Hero>("Dagger"), nullptr);
    EXPECT_EQ(library.Get<Blade>("Nobody"), nullptr);
    // Axe comes first although GoodFiles() lists it after Dagger, so the result does not follow
    // the order of the files.
    EXPECT_EQ(library.All<Blade>(), (std::vector<const Blade*>{library.Get<Blade>("Axe"), dagger}));
    EXPECT_EQ(library.FileOf("Rook"), "Heroes/Rook.json");
}

TEST(AssetLibrary, EachBadFileIsNamedWithTheFieldAndTheReasonAndLoadsNothing) {
    struct Case {
        std::vector<AssetFile> files;
        std::string error;
    };
    // Each case has one fault, so exactly one message is expected. Some depend on small details.
    // Rook naming itself as weapon shows that a name that exists under another type does not
    // count. Heroes/Dagger.json shows that names are shared by all types. The text cut to 30
    // characters ends right after the 2 of "Level": 2, so the parser stops at column 31.
    const Case cases[] = {
        {{{"Blades/Dagger.json", With(kDagger, R"("Level": 2, )", "")}},
         R"(Blades/Dagger.json: field "Level" is missing)"},
        {{{"Blades/Dagger.json", With(kDagger, "true", "1")}},
         R"(Blades/Dagger.json: field "Sharp" must be true or false, not an integer)"},
        {{{"Blades/Dagger.json", With(kDagger, R"("Dagger")", "[]")}},
         R"(Blades/Dagger.json: field "Title" must be text, not a list)"},
        {{{"Blades/Dagger.json", With(kDagger, "0.5", "9")}},
         R"(Blades/Dagger.json: field "Weight" is 9, outside the allowed range 0 to 5)"},
        {{{"Blades/Dagger.json", kDagger}, {"Heroes/Rook.json", With(kHero, "Dagger", "Sabre")}},
         R"(Heroes/Rook.json: field "Weapon" names "Sabre", which is not a Blades asset)"},
        {{{"Blades/Dagger.json", kDagger}, {"Heroes/Rook.json", With(kHero, R"("Dagger")", R"("Rook")")}},
         R"(Heroes/Rook.json: field "Weapon" names "Rook", which is not a Blades asset)"},
        {{{"Blades/Dagger.json", kDagger}, {"Heroes/Rook.json", With(kHero, R"("Dagger")", "null")}},
         R"(Heroes/Rook.json: field "Weapon" must be the name of a Blades asset, not null)"},
        {{{"Blades/Dagger.json", With(kDagger, "Shiny", "Dull")}},
         R"(Blades/Dagger.json: field "Look" names "Dull", which is not a template)"},
        {{{"Blades/Dagger.json", With(kDagger, "}", R"(, "Edge": 1})")}},
         R"(Blades/Dagger.json: unknown field "Edge")"},
        {{{"Blades/Dagger.json", kDagger}, {"Heroes/Dagger.json", kHero}},
         R"(Heroes/Dagger.json: the name "Dagger" is already taken by Blades/Dagger.json)"},
        {{{"Blades/Dagger.json", kDagger.substr(0, 30)}},
         "Blades/Dagger.json: is not valid JSON: it ends early, at line 1, column 31"},
        {{{"Blades/Dagger.json", "\"just text\""}},
         "Blades/Dagger.json: must hold one object of fields, not text"},
        {{{"Dagger.json", kDagger}},
         "Dagger.json: asset files belong in the folder of their type (Blades/, Heroes/)"},
        {{{"Spears/Pike.json", kDagger}},
         R"(Spears/Pike.json: no asset type keeps its files in a folder named "Spears" (asset folders: Blades/, Heroes/))"},
        {{{"Blades/Dagger.txt", kDagger}},
         "Blades/Dagger.txt: is not an asset file (asset files end in .json)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        AssetLibrary library(TestTypes(), TestTemplates());
        std::vector<std::string> errors;
        EXPECT_FALSE(library.LoadFiles(c.files, errors));
        // Comparing the whole list also catches a second message that merely follows from the
        // first fault.
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
        // One bad file empties the whole load: in the "Sabre" case the dagger is a good file and
        // still must not be there afterwards.
        EXPECT_EQ(library.Count(), 0u);
        EXPECT_EQ(library.Get<Blade>("Dagger"), nullptr);
    }
}

// inner inside depth lists: [[[inner]]].
std::string Nested(std::size_t depth, const std::string& inner) {
    // Built without recursion, so a depth of 100000 costs the test no stack. The result is 2 x
    // depth characters longer than inner.
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// inner inside depth objects: {"a": {"a": inner}}.
std::string NestedObjects(std::size_t depth, const std::string& inner) {
    std::string out;
    // Each round opens one more object under the key "a", and the closing braces are added in one
    // go below. A depth of 2 around 1 gives {"a": {"a": 1}}.
    for (std::size_t i = 0; i < depth; ++i) out += R"({"a": )";
    return out + inner + std::string(depth, '}');
}

// A charm's file with its class given as classValue (JSON).
std::string CharmFile(const std::string& classValue) {
    // The value goes in as it is, so a text must bring its own quotes. That lets a case put a list
    // or an object where the class name belongs.
    return R"({"Class": )" + classValue + R"(, "Word": "luck"})";
}

// A file that a hostile hand made: values nested until the stack runs out, texts too long to
// quote, fields given twice, files larger than any asset. Each is refused with the file and the
// reason, quoting no more than the start of a long text, and nothing walks a value deeper than an
// asset can be.
TEST(AssetLibrary, HostileFilesAreRefusedWithFileAndReasonAndNeverWalkedDeep) {
    // The file's own object counts as the first level. So 7 lists inside "Class" make 8 and are
    // allowed, while 8 lists make 9 and are refused.
    const std::string tooDeep = "nests lists and objects more than 8 deep, deeper than any asset";
    const std::string choices = R"("Lucky" or "Cursed")";
    // Within the size of a file, far too long to quote.
    const std::string longName = std::string(60000, 'x');
    // 47 plain bytes and a two-byte letter across the 48th: the quote stops before the letter.
    const std::string accented = std::string(47, 'e') + "\u00e9" + std::string(20, 'e');
    // An empty list of errors means that the file must load; the note only labels the case in a
    // failure.
    struct Case {
        std::string note;
        AssetFile file;
        std::vector<std::string> errors;
    };
    // About 200,000 bytes, so the size is what gets reported and not the depth. The case with
    // 30,000 lists is 60,028 bytes long, passes the size check and reaches the one for depth.
    const std::string hundredThousandDeep = CharmFile(Nested(100000, "1"));
    // The last two cases pad the dagger with spaces before its closing brace. Replacing "}" by n
    // spaces and "}" adds n bytes, so n = limit - size gives exactly 65536 bytes, which loads, and
    // one more space gives 65537, which does not. A field given twice yields one message however
    // often it repeats, and an unknown field given twice yields two, one for each fault.
    const Case cases[] = {
        // The message once dumped the value, recursively, and overflowed the stack.
        {"class nested 100,000 deep",
         {"Charms/Amulet.json", hundredThousandDeep},
         {"Charms/Amulet.json: is " + std::to_string(hundredThousandDeep.size()) +
          " bytes, more than the 65536 allowed"}},
        {"class nested 30,000 deep, within the size",
         {"Charms/Amulet.json", CharmFile(Nested(30000, "1"))},
         {"Charms/Amulet.json: " + tooDeep}},
        {"class nested one list past the limit",
         {"Charms/Amulet.json", CharmFile(Nested(8, "1"))},
         {"Charms/Amulet.json: " + tooDeep}},
        {"objects nested past the limit",
         {"Charms/Amulet.json", CharmFile(NestedObjects(8, "1"))},
         {"Charms/Amulet.json: " + tooDeep}},
        {"class nested to the limit is named by its field",
         {"Charms/Amulet.json", CharmFile(Nested(7, "1"))},
         {R"(Charms/Amulet.json: field "Class" must be "Lucky" or "Cursed", not a list)"}},
        {"class an object",
         {"Charms/Amulet.json", CharmFile(R"({"Lucky": true})")},
         {R"(Charms/Amulet.json: field "Class" must be "Lucky" or "Cursed", not an object)"}},
        {"class a long text",
         {"Charms/Amulet.json", CharmFile('"' + longName + '"')},
         {R"(Charms/Amulet.json: field "Class" is ")" + std::string(48, 'x') +
          R"("... (60000 bytes), which is not )" + choices}},
        {"a long unknown field",
         {"Blades/Dagger.json", With(kDagger, "}", ", \"" + longName + "\": 1}")},
         {R"(Blades/Dagger.json: unknown field ")" + std::string(48, 'x') + R"("... (60000 bytes))"}},
        {"a long reference",
         {"Heroes/Rook.json", With(kHero, R"("Dagger")", '"' + longName + '"')},
         {R"(Heroes/Rook.json: field "Weapon" names ")" + std::string(48, 'x') +
          R"("... (60000 bytes), which is not a Blades asset)"}},
        {"a long field name cut before a letter of two bytes",
         {"Blades/Dagger.json", With(kDagger, "}", ", \"" + accented + "\": 1}")},
         {R"(Blades/Dagger.json: unknown field ")" + std::string(47, 'e') + R"("... (69 bytes))"}},
        // The last of the two values used to be taken without a word.
        {"a field given twice",
         {"Blades/Dagger.json", With(kDagger, R"("Level": 2, )", R"("Level": 2, "Level": 9, )")},
         {R"(Blades/Dagger.json: field "Level" is given more than once)"}},
        {"fields given three times and twice",
         {"Blades/Dagger.json",
          With(kDagger, R"("Level": 2, )", R"("Sharp": true, "Level": 2, "Level": 2, "Level": 2, )")},
         {R"(Blades/Dagger.json: field "Level" is given more than once)",
          R"(Blades/Dagger.json: field "Sharp" is given more than once)"}},
        {"an unknown field given twice",
         {"Blades/Dagger.json", With(kDagger, "}", R"(, "Edge": 1, "Edge": 2})")},
         {R"(Blades/Dagger.json: field "Edge" is given more than once)",
          R"(Blades/Dagger.json: unknown field "Edge")"}},
        // Keys are only fields at the top: a value that is an object is refused whatever it holds.
        {"a key twice inside a value",
         {"Blades/Dagger.json", With(kDagger, R"("Dagger")", R"({"a": 1, "a": 2})")},
         {R"(Blades/Dagger.json: field "Title" must be text, not an object)"}},
        {"one byte over the size",
         {"Blades/Dagger.json",
          With(kDagger, "}", std::string(AssetLibrary::kMaxFileBytes + 1 - kDagger.size(), ' ') + "}")},
         {"Blades/Dagger.json: is 65537 bytes, more than the 65536 allowed"}},
        {"the size to the byte",
         {"Blades/Dagger.json",
          With(kDagger, "}", std::string(AssetLibrary::kMaxFileBytes - kDagger.size(), ' ') + "}")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        AssetLibrary library(TypesWithCharms(), TestTemplates());
        // A good blade goes into every load, so the messages must come from the file of the case
        // alone.
        std::vector<AssetFile> files = {{"Blades/Axe.json", kAxe}};
        if (c.file.path.rfind("Heroes/", 0) == 0) files.push_back({"Blades/Dagger.json", kDagger});
        files.push_back(c.file);
        std::vector<std::string> errors;
        // The expected result follows from the case: success exactly when no errors are listed.
        EXPECT_EQ(library.LoadFiles(files, errors), c.errors.empty());
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(AssetLibrary, EveryProblemOfEveryFileIsReportedInOneLoad) {
    AssetLibrary library(TestTypes(), TestTemplates());
    std::vector<std::string> errors;
    // The inner call turns "Level": 2 into 0 and the outer one turns "Weight": 0.5 into -1. Both
    // lie below their ranges, so one file has two faults to report.
    const std::string twoBadFields = With(With(kDagger, "2", "0"), "0.5", "-1");
    EXPECT_FALSE(library.LoadFiles({{"Blades/Dagger.json", twoBadFields},
                                    {"Blades/Axe.json", "{"},
                                    {"Heroes/Rook.json", With(kHero, "Dagger", "Sabre")}},
                                   errors));
    // The broken JSON of the axe does not stop the check of Rook's reference. The order counts
    // too: messages follow the order of the files given and, for the dagger, Level before Weight.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          R"(Blades/Dagger.json: field "Level" is 0, outside the allowed range 1 to 10)",
                          R"(Blades/Dagger.json: field "Weight" is -1, outside the allowed range 0 to 5)",
                          "Blades/Axe.json: is not valid JSON: it ends early, at line 1, column 2",
                          R"(Heroes/Rook.json: field "Weapon" names "Sabre", which is not a Blades asset)",
                      }));

    // A good load afterwards replaces the failed one.
    errors.clear();
    EXPECT_TRUE(library.LoadFiles(GoodFiles(), errors));
    // The names of the failed load are not held as taken, or Dagger, Axe and Rook would clash with
    // themselves here.
    EXPECT_EQ(library.Count(), 3u);
}

TEST(AssetLibrary, ParseErrorsGiveLineAndColumnAndNeverTheFilesBytes) {
    AssetLibrary library(TestTypes(), TestTemplates());
    std::vector<std::string> errors;
    // The second line has two spaces, "Level" in quotes, a colon and a space, 11 characters in
    // all, so the byte 0xff stands at column 12. No JSON value starts with it.
    const std::string text = "{\"Title\": \"Dagger\",\n  \"Level\": \xff\x01secret}";
    // In the axe, 0xc3 opens a letter of two bytes, but 0x28 cannot be its second byte. The column
    // is that of the second byte: brace, quote, T, i, 0xc3, then 0x28 at 6.
    EXPECT_FALSE(library.LoadFiles({{"Blades/Dagger.json", text}, {"Blades/Axe.json", "{\"Ti\xc3\x28\": 1}"}},
                                   errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"Blades/Dagger.json: is not valid JSON at line 2, column 12",
                                                "Blades/Axe.json: is not valid JSON at line 1, column 6"}));
    // A field name the file spells with other characters is shown escaped.
    errors.clear();
    // The doubled backslash puts the JSON escape itself into the file, which is valid and stands
    // for a control character. The message must show the escape again and not the raw character.
    EXPECT_FALSE(
        library.LoadFiles({{"Blades/Dagger.json", With(kDagger, "}", ", \"Ed\\u0007ge\": 1}")}}, errors));
    EXPECT_EQ(errors, std::vector<std::string>{R"(Blades/Dagger.json: unknown field "Ed\u0007ge")"});
}

TEST(AssetLibrary, AFolderInPlaceOfAnAssetFileIsReportedAsAFolder) {
    TempFolder dir;
    dir.Write("Blades/Axe.json", kAxe);
    // Rook carries the axe because there is no readable dagger here. His file is good from the
    // start, so the second load needs only the removals below.
    dir.Write("Heroes/Rook.json", With(kHero, "Dagger", "Axe"));
    std::filesystem::create_directories(dir.path / "Blades/Dagger.json");
    dir.Write("Blades/Notes.txt", "");
    // The content is a valid blade, so the complaint can only be about where the file lies.
    dir.Write("Loose.json", kAxe);
    // Left empty: a folder without an asset type is reported even when it holds no file.
    std::filesystem::create_directories(dir.path / "Spears");

    AssetLibrary library(TestTypes(), TestTemplates());
    std::vector<std::string> errors;
    EXPECT_FALSE(library.LoadFolder(dir.path.string(), errors));
    EXPECT_EQ(
        errors,
        (std::vector<std::string>{
            dir / "Blades/Dagger.json" + ": is a folder, not an asset file",
            dir / "Blades/Notes.txt" + ": is not an asset file (asset files end in .json)",
            dir / "Loose.json" + ": asset files belong in the folder of their type (Blades/, Heroes/)",
            dir / "Spears" +
                R"(: no asset type keeps its files in a folder named "Spears" (asset folders: Blades/, Heroes/))",
        }));

    std::filesystem::remove_all(dir.path / "Blades/Dagger.json");
    std::filesystem::remove(dir.path / "Blades/Notes.txt");
    std::filesystem::remove(dir.path / "Loose.json");
    std::filesystem::remove(dir.path / "Spears");
    errors.clear();
    ASSERT_TRUE(library.LoadFolder(dir.path.string(), errors)) << errors.front();
    EXPECT_EQ(library.Get<Hero>("Rook")->Weapon, library.Get<Blade>("Axe"));
    // After LoadFolder, FileOf() gives the path including the folder that was loaded, while after
    // LoadFiles it gives the path as it was passed in.
    EXPECT_EQ(library.FileOf("Axe"), dir / "Blades/Axe.json");

    errors.clear();
    EXPECT_FALSE(library.LoadFolder(dir / "Missing", errors));
    EXPECT_EQ(errors, std::vector<std::string>{dir / "Missing" + ": the assets folder is missing"});
}

// Only regular files are read: an asset that is a named pipe waited for a writer for good, and
// one linked to /dev/zero was read until the memory ran out.
TEST(AssetLibrary, AnAssetFileThatIsNotARegularFileOrTooLargeIsNamedWithWhyAndNeverWaitedOn) {
    TempFolder dir;
    dir.Write("Blades/Axe.json", kAxe);
    // One byte too long and not valid JSON either. Only the size is expected in the messages, so
    // the content must not be parsed first.
    dir.Write("Blades/Big.json", std::string(AssetLibrary::kMaxFileBytes + 1, ' '));
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here: a loader that simply opened it would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((dir / "Blades/Pipe.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path / "Blades/Zero.json");
    // The target of a relative link is looked up from the link's own folder. Blades/Gone.json does
    // not exist, so opening fails with the system's text for a missing file.
    std::filesystem::create_symlink("Gone.json", dir.path / "Blades/Lost.json");
    std::filesystem::create_symlink("Axe.json", dir.path / "Blades/Sharp.json");
    dir.Write("Heroes/Rook.json", With(kHero, "Dagger", "Axe"));

    AssetLibrary library(TestTypes(), TestTemplates());
    std::vector<std::string> errors;
    EXPECT_FALSE(library.LoadFolder(dir.path.string(), errors));
    // The messages come in the order of the names and not in the order in which the entries were
    // created above.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          dir / "Blades/Big.json" + ": is 65537 bytes, more than the 65536 allowed",
                          dir / "Blades/Lost.json" + ": cannot be opened (No such file or directory)",
                          dir / "Blades/Pipe.json" + ": is a named pipe, not a regular file",
                          // Sharp.json, a link to an asset file, is read where it points.
                          dir / "Blades/Zero.json" + ": is a character device, not a regular file",
                      }));
}

TEST(AssetLibrary, TheGamesLibraryNeedsTheRunsCharacterAndTheCipherOfTheSettings) {
    TempFolder dir;
    // Only Characters is created. The missing Ciphers folder gives no message of its own, just the
    // one for the file needed from it.
    std::filesystem::create_directories(dir.path / "Characters");
    std::vector<std::string> errors;
    EXPECT_EQ(content::LoadGameAssets(errors, dir.path.string()), nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          dir.path.string() + "/Characters/Quillo.json: the run's character is missing",
                          dir.path.string() + "/Ciphers/Preferences.json: the cipher of the encrypted settings is missing"}));
}

TEST(AssetLibrary, ASceneBuiltWithoutALoadedLibrarySeesNoAssetsAndOneWarning) {
    engine::Engine engine(1, /*logToStderr=*/false);
    engine.GetLog().StartCapture();
    // An address that is not null and is never read through. If the scene function did not run,
    // the pointers would keep this value and the null checks below would fail, so null proves that
    // RunCharacter() returned it.
    const PlayerSO* first = reinterpret_cast<const PlayerSO*>(1);
    const PlayerSO* second = first;
    engine.RegisterScene("Bare", [&](engine::Scene& scene) {
        first = content::RunCharacter(scene);
        second = content::RunCharacter(scene);
    });
    engine.LoadSceneNow("Bare");
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    // Two calls asked for the character, yet one line is expected: the warning must not repeat
    // with each request.
    EXPECT_EQ(engine.GetLog().CountLines(engine::LogLevel::Warning,
                                         "No asset library was loaded: every definition asset is missing"),
              1u);
}

TEST(AssetLibrary, AReferenceToAFolderOfAnotherStructIsReported) {
    std::vector<AssetType> types = TestTypes();
    // Knights reuse the Hero struct, whose Weapon is a pointer to Blade, but name the Heroes
    // folder as its source. Accepting that would put the address of a Hero into a Blade pointer.
    types.push_back(AssetFields<Hero>("Knights")
                        .Reference("Weapon", &Hero::Weapon, "Heroes", AssetType::Null::Allowed)
                        .Type());
    AssetLibrary library(types, TestTemplates());
    std::vector<std::string> errors;
    // The fault lies in the description of the type, so it is reported although GoodFiles() has no
    // file for Knights and is otherwise without fault.
    EXPECT_FALSE(library.LoadFiles(GoodFiles(), errors));
    EXPECT_EQ(errors,
              std::vector<std::string>{
                  R"(asset type Knights: field "Weapon" names Heroes assets as a struct they are not)"});
}
