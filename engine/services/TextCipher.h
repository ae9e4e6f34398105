#pragma once
// Obfuscates short texts for the preference store: the text's bytes are encrypted with AES-128
// in CBC mode with PKCS#7 padding under a key and an initialisation vector that the caller
// fixes, and written as standard Base64 (alphabet with "+" and "/", "=" padding, no line
// breaks). n bytes of text become 16 * (n / 16 + 1) encrypted bytes: up to 15 bytes give 24
// characters ending in "==", 16 to 31 bytes give 44 characters ending in "=".
//
// With a fixed key and vector equal texts give equal stored texts, and nothing checks that a
// stored text was not changed: this keeps a value from being read or edited as plain text, it
// protects nothing that matters. Never use it for secrets.
//
// Reading is strict, and every failure is told apart (CipherError): a text that is not
// canonical standard Base64, encrypted bytes that are not whole blocks, padding that does not
// decrypt correctly under the key, or decrypted bytes that are not valid UTF-8.
//
// Each call sets up a cipher of its own; calls share nothing.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class CipherError { None, NotBase64, BadLength, BadPadding, NotUtf8 };

// A fixed English phrase for a log line ("not Base64", ...).
const char* DescribeCipherError(CipherError error);

struct DecryptedText {
    std::string text;
    CipherError error = CipherError::None;
    bool Ok() const { return error == CipherError::None; }
};

class TextCipher {
public:
    static constexpr std::size_t kKeyBytes = 16;
    static constexpr std::size_t kBlockBytes = 16;
    using Key = std::array<std::uint8_t, kKeyBytes>;
    using InitVector = std::array<std::uint8_t, kBlockBytes>;

    // The Base64 text of the encrypted bytes; none only if the cipher itself fails.
    static std::optional<std::string> Encrypt(std::string_view plainText, const Key& key,
                                              const InitVector& iv);
    static DecryptedText Decrypt(std::string_view encryptedText, const Key& key, const InitVector& iv);

    // Standard Base64 with padding and no line breaks.
    static std::string EncodeBase64(std::span<const std::uint8_t> bytes);
    // Only the canonical form is read: a length that is a multiple of 4, the alphabet, at most
    // two "=" and only at the end, unused bits zero, no white space. None otherwise.
    static std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);
    // Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool IsUtf8(std::string_view bytes);
};

}  // namespace engine
