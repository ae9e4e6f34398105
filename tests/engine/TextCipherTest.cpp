// TextCipher: strict Base64, UTF-8 validation, and decryption that tells each failure apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/TextCipher.h"

namespace engine {
namespace {

using namespace std::string_literals;

// Sixteen key bytes and a sixteen-byte start vector, shared by the tests, so what Encrypt returns
// here can be given straight to Decrypt.
const TextCipher::Key kKey{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
const TextCipher::InitVector kIv{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

// Takes the length from the string, so zero bytes inside it are kept.
std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(TextCipher, Base64ReadsOnlyTheCanonicalStandardForm) {
    struct Row {
        std::string text;
        bool readable;
        std::string bytes;
    };
    // The s suffix keeps a literal's full length. Without it the row with a zero byte would shrink
    // to TWFu, which is readable.
    const std::vector<Row> rows{
        {"", true, ""},
        {"TWFu", true, "Man"},
        {"TWE=", true, "Ma"},
        {"TQ==", true, "M"},
        {"+/+/", true, "\xfb\xff\xbf"s},
        {"TWE", false, ""},  // not a multiple of 4
        {"TQ=", false, ""},
        {"TQ===", false, ""},
        {"T===", false, ""},  // three "="
        {"TQ=A", false, ""},  // "=" inside
        {"=TQA", false, ""},
        {"TR==", false, ""},  // unused bits set
        {"TWF=", false, ""},
        {"TW-u", false, ""},  // the URL alphabet
        {"TW_u", false, ""},
        {" TWFu", false, ""},  // white space anywhere
        {"TWFu\n", false, ""},
        {"TW\nFu", false, ""},
        {"TWFu\0AAA"s, false, ""},  // a zero byte
        {"\xc3\xa4TWF"s, false, ""},
    };
    for (const Row& row : rows) {
        const auto decoded = TextCipher::DecodeBase64(row.text);
        EXPECT_EQ(decoded.has_value(), row.readable) << row.text;
        // Both must hold: an empty optional must not be dereferenced, and a row that should be
        // refused has no bytes to compare with.
        if (decoded && row.readable) {
            EXPECT_EQ(*decoded, BytesOf(row.bytes)) << row.text;
        }
    }
    EXPECT_EQ(TextCipher::EncodeBase64(BytesOf("Ma")), "TWE=");
    EXPECT_EQ(TextCipher::EncodeBase64(BytesOf("\xfb\xff\xbf"s)), "+/+/");
}

TEST(TextCipher, Utf8IsWellFormed) {
    struct Row {
        std::string bytes;
        bool valid;
    };
    const std::vector<Row> rows{
        {"", true},
        {"plain 10", true},
        {"\xc3\xa4\xe2\x82\xac\xf0\x9f\x90\xb8", true},  // two-, three- and four-byte forms
        {"\xf4\x8f\xbf\xbf", true},                      // U+10FFFF
        {"\x80", false},                                 // a lone continuation byte
        {"\xc3", false},                                 // cut short
        {"\xe2\x82", false},
        {"\xc0\xaf", false},  // overlong "/"
        {"\xe0\x80\xaf", false},
        {"\xf0\x80\x80\xaf", false},
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // above U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xff", false},
        {"a\xc3(", false},  // a lead byte without its continuation
    };
    for (const Row& row : rows)
        EXPECT_EQ(TextCipher::IsUtf8(row.bytes), row.valid) << testing::PrintToString(row.bytes);
}

// Padding adds 1 to 16 bytes, so n bytes become (n / 16 + 1) * 16, and Base64 turns each three of
// those into four characters. For n = 16 that is 32 encrypted bytes, 11 groups and 44 characters.
TEST(TextCipher, EncryptedSizesFollowWholeBlocksOfPadding) {
    struct Row {
        std::size_t bytes;
        std::size_t characters;
        std::size_t padding;  // trailing "="
    };
    // The sizes sit on both sides of a block edge: 15 bytes still fit one block, while 16 need a
    // second one that holds nothing but padding.
    const std::vector<Row> rows{{0, 24, 2}, {1, 24, 2}, {15, 24, 2}, {16, 44, 1}, {31, 44, 1}, {32, 64, 0}};
    for (const Row& row : rows) {
        const std::string plain(row.bytes, 'x');
        const std::optional<std::string> stored = TextCipher::Encrypt(plain, kKey, kIv);
        // Stops the test on failure, since stored is dereferenced below.
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->size(), row.characters) << row.bytes;
        // find_last_not_of gives the index of the last character before the padding: 24 - 21 - 1 =
        // 2 for one block.
        EXPECT_EQ(stored->size() - stored->find_last_not_of('=') - 1, row.padding) << row.bytes;
        const DecryptedText back = TextCipher::Decrypt(*stored, kKey, kIv);
        EXPECT_TRUE(back.Ok());
        EXPECT_EQ(back.text, plain);
    }
}

TEST(TextCipher, DecryptTellsEachFailureApart) {
    const std::string one = *TextCipher::Encrypt("1", kKey, kIv);
    // Sixteen bytes encrypt to two blocks; the first alone decrypts to "xxxx...", which ends in
    // no valid padding.
    const std::string sixteen = *TextCipher::Encrypt(std::string(16, 'x'), kKey, kIv);
    // Holds 32 bytes, so the range of 16 taken from it below is in bounds.
    const std::vector<std::uint8_t> blocks = *TextCipher::DecodeBase64(sixteen);
    const std::string firstBlock =
        TextCipher::EncodeBase64(std::vector<std::uint8_t>(blocks.begin(), blocks.begin() + 16));
    // Encrypt accepts these bytes though they are not UTF-8; Decrypt finds that out after the
    // padding has proved valid.
    const std::string notUtf8 = *TextCipher::Encrypt("\xff\xfe"s, kKey, kIv);

    struct Row {
        std::string stored;
        CipherError error;
    };
    // Each error belongs to one stage: Base64, then a length in whole blocks that is not zero,
    // then padding, then UTF-8. The 22-character cut fails the first, being no multiple of 4; the
    // 20-character cut passes it and fails the second.
    const std::vector<Row> rows{
        {one, CipherError::None},
        {"", CipherError::BadLength},
        {"TWFu", CipherError::BadLength},             // three bytes
        {one.substr(0, 20), CipherError::BadLength},  // fifteen bytes
        {one.substr(0, 22), CipherError::NotBase64},
        {one + "\n", CipherError::NotBase64},
        {"not base64 at all!!!!!==", CipherError::NotBase64},
        {firstBlock, CipherError::BadPadding},
        {notUtf8, CipherError::NotUtf8},
    };
    for (const Row& row : rows) {
        const DecryptedText result = TextCipher::Decrypt(row.stored, kKey, kIv);
        EXPECT_EQ(result.error, row.error) << row.stored << ": " << DescribeCipherError(result.error);
        // A failed result carries no partial text, even where the bytes could be decrypted, as
        // with notUtf8.
        if (!result.Ok()) {
            EXPECT_EQ(result.text, "");
        }
    }
    EXPECT_EQ(TextCipher::Decrypt(one, kKey, kIv).text, "1");
}

}  // namespace
}  // namespace engine
