// EncryptedPreferences: the stored form (sizes, the pinned stored text of "1"), round trips and
// the strict reading of stored entries, where anything unreadable gives the default with one
// warning; and the authored key and vector, checked as the asset library reads them.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EncryptedPreferences.h"
#include "../engine/TempFolder.h"
#include "GameCipher.h"
#include "content/AssetLibrary.h"
#include "content/CipherDefinition.h"
#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"

namespace {

using namespace std::string_literals;

// One store and one log for a test or a table row. Capture starts in the constructor, so lines
// logged while a test sets up its entries are counted as well as those from its reads.
struct Store {
    Store() { log.StartCapture(); }
    // Counts lines of level Warning alone, so a result of 0 does not mean that nothing was logged.
    std::size_t Warnings() const {
        std::size_t n = 0;
        for (const auto& line : log.Captured()) n += line.level == engine::LogLevel::Warning ? 1 : 0;
        return n;
    }
    std::unique_ptr<engine::PreferenceStore> prefs = engine::MakeMemoryPreferenceStore();
    engine::Log log{false};
};

}  // namespace

// Values stored by one build must be read by every later one: a change of the key text or the
// initialisation vector fails here.
TEST(EncryptedPreferences, TheStoredTextOfOneIsPinned) {
    // The key and the vector are compared on their own before any text is encrypted, so a failure
    // shows which of the inputs changed and not merely that the stored text did.
    const PreferenceCipherSO& cipher = gametest::GameCipher();
    EXPECT_EQ(std::string(cipher.Key.begin(), cipher.Key.end()), "Vm4rshS3tt1ngs26");
    EXPECT_EQ(cipher.InitVector, (engine::TextCipher::InitVector{0x4E, 0x91, 0x2C, 0xB7, 0x05, 0xD3, 0x68, 0xFA,
                                                                 0x13, 0x7C, 0xE2, 0x49, 0xA6, 0x30, 0x8F, 0xD5}));
    EXPECT_EQ(EncryptedPreferences::Encrypt(gametest::GameCipher(), "1"), "RBJ8kluKjIZOdATWdLXohw==");
    EXPECT_EQ(EncryptedPreferences::Encrypt(gametest::GameCipher(), "0"), "uv6EfAQOS5xZcJ7VqpCG7g==");
    Store s;
    // Ties the setter to Encrypt: an integer is stored as the cipher text of its decimal digits,
    // under the key name as given.
    EncryptedPreferences::SetEncryptedInt(gametest::GameCipher(), *s.prefs, "MusicSettings", 1);
    EXPECT_EQ(s.prefs->GetString("MusicSettings"), "RBJ8kluKjIZOdATWdLXohw==");
}

// Padding adds 1 to 16 bytes to fill 16-byte blocks, and Base64 makes 4 characters of every 3
// bytes begun. So 15 bytes fill one block, 16 bytes and 24 characters ending in "==", while 16
// bytes need a second block, 32 bytes and 44 characters ending in "=". The longest int has 11
// characters and so fits one block.
TEST(EncryptedPreferences, IntegersAndShortTextsTake24CharactersLongerOnes44) {
    struct Row {
        std::string text;
        std::size_t characters;
        std::string ending;
    };
    // The last row has 15 letters but 16 bytes, since its first letter takes two in UTF-8. It
    // lands in the 44 group because bytes are counted, not letters.
    const std::vector<Row> rows{
        {"", 24, "=="},
        {"0", 24, "=="},
        {"-2147483648", 24, "=="},
        {"fifteen bytes!!", 24, "=="},
        {"sixteen bytes!!!", 44, "="},
        {std::string(31, 'a'), 44, "="},
        {"\xc3\xa4"s + std::string(14, 'b'), 44, "="},
    };
    for (const Row& row : rows) {
        // A failed encryption becomes an empty text here, which fails the size check with the
        // row's text shown.
        const std::string stored = EncryptedPreferences::Encrypt(gametest::GameCipher(), row.text).value_or("");
        EXPECT_EQ(stored.size(), row.characters) << row.text;
        // Takes the run of "=" at the end. In 24 characters with two of them the last other
        // character is at index 21, so the text from 22 on is "==". In an empty text the search
        // gives npos, and adding 1 wraps to 0, which is still a valid start.
        EXPECT_EQ(stored.substr(stored.find_last_not_of('=') + 1), row.ending) << row.text;
    }
}

TEST(EncryptedPreferences, ValuesReadBackAsTheyWereWritten) {
    Store s;
    // Each value overwrites the one before under the same key. The default of 77 is none of them,
    // so a read that fell back to it would show.
    for (const int value : {0, 1, -5, INT_MAX, INT_MIN}) {
        EncryptedPreferences::SetEncryptedInt(gametest::GameCipher(), *s.prefs, "Value", value);
        EXPECT_EQ(EncryptedPreferences::GetEncryptedInt(gametest::GameCipher(), *s.prefs, s.log, "Value", 77), value);
    }
    // The empty text must come back as itself and not as the default: an entry that holds nothing
    // is not a missing one. Forty bytes are padded to 48, which takes the round trip over three
    // blocks.
    for (const std::string& text : {""s, "hello"s, "\xc3\xa4 \xe2\x82\xac"s, std::string(40, 'z')}) {
        EncryptedPreferences::SetEncryptedString(gametest::GameCipher(), *s.prefs, "Text", text);
        EXPECT_EQ(EncryptedPreferences::GetEncryptedString(gametest::GameCipher(), *s.prefs, s.log, "Text", "default"), text);
    }
    // Compared exactly, with no tolerance, so the stored text must keep enough digits to restore
    // every bit. The list holds the largest finite float and the smallest one above zero.
    for (const float value : {0.0f, -1.5f, 0.1f, 3.40282347e38f, 1e-45f, 16.25f}) {
        EncryptedPreferences::SetEncryptedFloat(gametest::GameCipher(), *s.prefs, "Float", value);
        EXPECT_EQ(EncryptedPreferences::GetEncryptedFloat(gametest::GameCipher(), *s.prefs, s.log, "Float", 9.0f), value);
    }
    EXPECT_EQ(s.Warnings(), 0u);
}

// Holds because the vector comes from the cipher and is not drawn anew for each write.
TEST(EncryptedPreferences, EqualValuesLeaveTheSameStoredText) {
    Store s;
    EncryptedPreferences::SetEncryptedInt(gametest::GameCipher(), *s.prefs, "SoundSettings", 0);
    const std::string first = s.prefs->GetString("SoundSettings");
    EncryptedPreferences::SetEncryptedInt(gametest::GameCipher(), *s.prefs, "SoundSettings", 0);
    EXPECT_EQ(s.prefs->GetString("SoundSettings"), first);
    EXPECT_EQ(first.size(), 24u);
}

TEST(EncryptedPreferences, AMissingKeyGivesTheDefaultAndStoresNothing) {
    Store s;
    // A missing entry is an ordinary case, as on a first start, so it gives the default without
    // the warning that an unreadable entry gets.
    EXPECT_EQ(EncryptedPreferences::GetEncryptedInt(gametest::GameCipher(), *s.prefs, s.log, "MusicSettings", 1), 1);
    EXPECT_EQ(EncryptedPreferences::GetEncryptedString(gametest::GameCipher(), *s.prefs, s.log, "Name", "x"), "x");
    EXPECT_EQ(EncryptedPreferences::GetEncryptedFloat(gametest::GameCipher(), *s.prefs, s.log, "Float", 2.5f), 2.5f);
    // Reading must not write the default back, or a later change of that default would not reach
    // the player.
    EXPECT_FALSE(s.prefs->HasKey("MusicSettings"));
    EXPECT_EQ(s.Warnings(), 0u);
}

// Entries written by other means, damaged or of another build read as the caller's default,
// each read with exactly one warning.
TEST(EncryptedPreferences, AnUnreadableEntryGivesTheDefaultWithOneWarning) {
    const std::string one = *EncryptedPreferences::Encrypt(gametest::GameCipher(), "1");
    struct Row {
        const char* what;
        std::string stored;
        std::string warning;
    };
    const std::string unreadable = "Encrypted preference MusicSettings is unreadable (";
    const std::string notANumber = "Encrypted preference MusicSettings is not a number; using the default";
    // The rows follow the order of the reading: Base64 first, then whole blocks, then UTF-8 text,
    // then a number. An empty entry passes as Base64 but holds no block. The 16 characters of "not
    // whole blocks" give 10 bytes, short of 16. Rows with encrypted words decrypt well and fail
    // only as numbers, hence the other message.
    const std::vector<Row> rows{
        {"plain text", "1", unreadable + "not Base64); using the default"},
        {"empty", "", unreadable + "not whole cipher blocks); using the default"},
        {"cut short", one.substr(0, 22), unreadable + "not Base64); using the default"},
        {"line break", one + "\n", unreadable + "not Base64); using the default"},
        {"URL alphabet", "RBJ8kluKjIZOdATWdLXohw-_", unreadable + "not Base64); using the default"},
        {"not whole blocks", "TWFueSBieXRlcw==", unreadable + "not whole cipher blocks); using the default"},
        {"a word", *EncryptedPreferences::Encrypt(gametest::GameCipher(), "on"), notANumber},
        {"a float", *EncryptedPreferences::Encrypt(gametest::GameCipher(), "1.0"), notANumber},
        {"hex", *EncryptedPreferences::Encrypt(gametest::GameCipher(), "0x1"), notANumber},
        {"two signs", *EncryptedPreferences::Encrypt(gametest::GameCipher(), "+-1"), notANumber},
        {"over 32 bits", *EncryptedPreferences::Encrypt(gametest::GameCipher(), "2147483648"), notANumber},
        {"inner space", *EncryptedPreferences::Encrypt(gametest::GameCipher(), "1 0"), notANumber},
        {"not UTF-8", *EncryptedPreferences::Encrypt(gametest::GameCipher(), "\xff"s),
         unreadable + "not UTF-8 text); using the default"},
    };
    for (const Row& row : rows) {
        // A new store and log for each row, so the count of exactly 1 belongs to that row alone.
        Store s;
        s.prefs->SetString("MusicSettings", row.stored);
        // The default is 7 because several rows hold a 1 that a laxer reader would pick out, such
        // as "1.0" or the plain "1".
        EXPECT_EQ(EncryptedPreferences::GetEncryptedInt(gametest::GameCipher(), *s.prefs, s.log, "MusicSettings", 7), 7) << row.what;
        EXPECT_EQ(s.Warnings(), 1u) << row.what;
        EXPECT_TRUE(s.log.HasLine(engine::LogLevel::Warning, row.warning)) << row.what;
    }
    // A block whose padding does not decrypt under the key.
    Store s;
    // These 24 characters are valid Base64 for 16 bytes, so the entry passes the first two checks
    // and is refused only once it is decrypted.
    s.prefs->SetString("MusicSettings", "AAAAAAAAAAAAAAAAAAAAAA==");
    EXPECT_EQ(EncryptedPreferences::GetEncryptedInt(gametest::GameCipher(), *s.prefs, s.log, "MusicSettings", 7), 7);
    EXPECT_EQ(s.Warnings(), 1u);
}

// The game's own file store warns about a value of the wrong kind when asked for it; read as an
// encrypted setting the entry still gives one warning, the same as in a store kept in memory.
TEST(EncryptedPreferences, AnEntryTheGameCannotUseWarnsOnceInEitherStore) {
    // A copy, so that changing its key leaves the cipher shared by the tests as it was.
    PreferenceCipherSO otherKey = gametest::GameCipher();
    otherKey.Key[0] ^= 1;
    // A wrong key can by chance leave bytes that look like valid padding. Key, vector and text are
    // fixed here, so the outcome is the same in every run, but with another authored key this row
    // could end in a different warning.
    const std::string underOtherKey = *EncryptedPreferences::Encrypt(otherKey, "1");
    const std::string unreadable = "Encrypted preference MusicSettings is unreadable (";
    struct Row {
        const char* what;
        std::function<void(engine::PreferenceStore&)> write;
        int read;
        std::string warning;  // empty: none
    };
    const std::vector<Row> rows{
        {"a number", [](engine::PreferenceStore& p) { p.SetInt("MusicSettings", 1); }, 7,
         unreadable + "a number, not text); using the default"},
        {"not Base64", [](engine::PreferenceStore& p) { p.SetString("MusicSettings", "1"); }, 7,
         unreadable + "not Base64); using the default"},
        {"another key's cipher text",
         [&](engine::PreferenceStore& p) { p.SetString("MusicSettings", underOtherKey); }, 7,
         unreadable + "bad padding); using the default"},
        {"missing", [](engine::PreferenceStore&) {}, 7, ""},
        {"the game's own 0",
         [](engine::PreferenceStore& p) {
             EncryptedPreferences::SetEncryptedInt(gametest::GameCipher(), p, "MusicSettings", 0);
         },
         0, ""},
    };
    for (const bool inFile : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (inFile ? " in the file" : " in memory"));
            // Declared before the store, so it is destroyed after it and the database is closed
            // before its folder goes.
            engine::TempFolder folder("encrypted");
            Store s;
            if (inFile) {
                // Written by an earlier run, read by this one.
                row.write(*engine::MakeSqlitePreferenceStore(folder / "prefs.sqlite3", s.log));
                // The store that wrote the entry was a temporary, gone at the end of the statement
                // above, so the value read here must come from the file.
                s.prefs = engine::MakeSqlitePreferenceStore(folder / "prefs.sqlite3", s.log);
            } else {
                row.write(*s.prefs);
            }
            // The second read shows that the first neither repaired nor removed the entry, and
            // that the warning is not given just once per key.
            for (int read = 0; read < 2; ++read) {
                EXPECT_EQ(EncryptedPreferences::GetEncryptedInt(gametest::GameCipher(), *s.prefs, s.log,
                                                                "MusicSettings", 7),
                          row.read);
            }
            // One warning a read, and only the one.
            const std::size_t warnings = row.warning.empty() ? 0u : 2u;
            // The total catches a further warning from the store itself, and the count by text
            // below shows that both lines are the expected one.
            EXPECT_EQ(s.Warnings(), warnings);
            if (!row.warning.empty()) {
                EXPECT_EQ(s.log.CountLines(engine::LogLevel::Warning, row.warning), 2u);
            }
        }
    }
}

TEST(EncryptedPreferences, IntegerTextsAllowWhiteSpaceAndOneSign) {
    struct Row {
        const char* text;
        std::optional<int> value;
    };
    // The whole text must be used up, so "12a" and "1e3" are refused rather than read as 12 and 1.
    // Numbers one past the limit, or too long for 64 bits, are refused and do not wrap or clamp.
    const std::vector<Row> rows{
        {"0", 0},
        {" 12 ", 12},
        {"\t-5\n", -5},
        {"+7", 7},
        {"007", 7},
        {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
        {"1e3", std::nullopt},
        {"12a", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    // Compares optionals, so a refused text is distinct from a 0 that was read.
    for (const Row& row : rows) EXPECT_EQ(EncryptedPreferences::ParseInt(row.text), row.value) << row.text;
}

TEST(EncryptedPreferences, TheKeyIsSixteenLettersOrDigitsAndTheVectorSixteenBytesOrTheFileIsRefused) {
    const std::string key = "Vm4rshS3tt1ngs26";
    const std::string vector = "4E912CB705D368FA137CE249A6308FD5";
    struct Case {
        std::string key;
        std::string vector;
        std::string error;  // empty: read
    };
    const std::string keyRule = R"(Ciphers/Test.json: field "Key" must be 16 letters or digits)";
    const std::string vectorRule = R"(Ciphers/Test.json: field "InitVector" must be 16 bytes as 32 hexadecimal digits)";
    // Length is checked before the characters and counted in bytes. The "0x" row keeps 32
    // characters, so it is the x that is refused. The literal with the accented letter is split in
    // two because a hex escape would otherwise take the following 3 as one of its digits.
    const Case cases[] = {
        {key, vector, ""},
        {key, "4e912cb705d368fa137ce249a6308fd5", ""},  // either case of the digits
        {key.substr(1), vector, keyRule + ", not a text of 15 bytes"},
        {key + "7", vector, keyRule + ", not a text of 17 bytes"},
        {"Vm4rsh-3tt1ngs26", vector, keyRule + ", with no other character"},
        // Sixteen characters, but "é" takes two bytes of UTF-8.
        {"Vm4rsh\xC3\xA9" "3tt1ngs26", vector, keyRule + ", not a text of 17 bytes"},
        {key, vector.substr(2), vectorRule + ", not a text of 30 bytes"},
        {key, "4E912CB705D368FA137CE249A6308FDG", vectorRule + ", with no other character"},
        {key, "0x" + vector.substr(2), vectorRule + ", with no other character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " / " + c.vector);
        // A new library for each case, so an asset read earlier cannot answer for a file that was
        // refused.
        content::AssetLibrary library({content::CipherAssetType()});
        std::vector<std::string> errors;
        // The values are put into the JSON unescaped, so a case must not contain quotes or
        // backslashes.
        const std::string text = R"({"Key": ")" + c.key + R"(", "InitVector": ")" + c.vector + R"("})";
        EXPECT_EQ(library.LoadFiles({{"Ciphers/Test.json", text}}, errors), c.error.empty());
        // Compares the whole list: a refused file gives exactly one error, with nothing said about
        // the field that was right.
        EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
        if (!c.error.empty()) continue;
        // The asset is found by its file name without folder or extension.
        const PreferenceCipherSO* read = library.Get<PreferenceCipherSO>("Test");
        ASSERT_NE(read, nullptr);
        // The good cases repeat the authored values, so they must change together with the game's
        // cipher.
        EXPECT_EQ(read->Key, gametest::GameCipher().Key);
        EXPECT_EQ(read->InitVector, gametest::GameCipher().InitVector);
    }
}
