/*
 * Turns a text into the Base64 form of its AES-128-CBC bytes and back. Encrypt runs Transform and
 * then EncodeBase64. Decrypt goes the other way, through DecodeBase64, a block length check,
 * Transform and IsUtf8, and the first step that fails decides the CipherError. Both directions go
 * through Transform, so the cipher mode and the padding cannot drift apart between writing and
 * reading.
 */
#include "engine/services/TextCipher.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine {

namespace {

// Lets a unique_ptr own the context, so that each early return in Transform frees it.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// OpenSSL counts in int; anything near that is no stored preference.
constexpr std::size_t kMaxBytes = INT_MAX / 2;

// Compares plain ranges because isalnum depends on the locale. "=" is not a letter here;
// DecodeBase64 counts the padding before it asks.
bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

const std::uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Runs one whole transform (update and final block) over input; none when OpenSSL refuses it.
std::optional<std::vector<std::uint8_t>> Transform(bool encrypt, std::span<const std::uint8_t> input,
                                                   const TextCipher::Key& key,
                                                   const TextCipher::InitVector& iv) {
    // Must come before the casts to int below. Half of INT_MAX also leaves room for the block that
    // padding adds.
    if (input.size() > kMaxBytes) return std::nullopt;
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) return std::nullopt;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // PKCS#7 is the cipher's default padding; set anyway, so nothing else can change it.
    if (EVP_CIPHER_CTX_set_padding(context.get(), 1) != 1) return std::nullopt;
    // Padding adds 1 to 16 bytes when encrypting: 16 bytes of input become 32, so the output needs
    // a whole spare block.
    std::vector<std::uint8_t> output(input.size() + TextCipher::kBlockBytes);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int last = 0;
    // Writes behind what the update produced, so the two counts add up to the real length. When
    // decrypting, the padding is checked here, which is where a wrong key usually shows.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) return std::nullopt;
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

}  // namespace

const char* DescribeCipherError(CipherError error) {
    switch (error) {
        case CipherError::None:
            return "readable";
        case CipherError::NotBase64:
            return "not Base64";
        case CipherError::BadLength:
            return "not whole cipher blocks";
        case CipherError::BadPadding:
            return "bad padding";
        case CipherError::NotUtf8:
            return "not UTF-8 text";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "unreadable";
}

std::string TextCipher::EncodeBase64(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxBytes) return {};
    // Every started group of 3 bytes takes 4 characters: 5 bytes give 4 * (7 / 3) + 1 = 9, which
    // is 8 characters and the zero. The resize below cuts the zero off again.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // with the terminating zero it writes
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

std::optional<std::vector<std::uint8_t>> TextCipher::DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0 || text.size() > kMaxBytes) return std::nullopt;
    if (text.empty()) return std::vector<std::uint8_t>{};
    // The text has at least 4 characters here, so looking at the last two stays inside it. For
    // "QQ==" the padding is 2, the decoder reports 3 bytes, and 1 byte remains.
    std::size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
    // A third "=" or one in the middle is refused here, and so is white space, which
    // EVP_DecodeBlock would trim at the ends.
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Letter(text[i])) return std::nullopt;

    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), Bytes(text), static_cast<int>(text.size()));
    // The decoder counts a zero byte for every "=".
    if (length < 0 || static_cast<std::size_t>(length) < padding) return std::nullopt;
    // The padding zeros must go before the comparison below. "QR==" yields the same byte as "QQ=="
    // and encodes back to "QQ==", so it is refused.
    bytes.resize(static_cast<std::size_t>(length) - padding);
    // Non-zero unused bits, or anything else the decoder let through, would not come back the same.
    if (EncodeBase64(bytes) != text) return std::nullopt;
    return bytes;
}

bool TextCipher::IsUtf8(std::string_view bytes) {
    const std::uint8_t* p = Bytes(bytes);
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // Each pass takes one whole character, so i stands on a lead byte at the top of the loop.
    while (i < n) {
        const std::uint8_t lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint8_t low = 0x80;  // the range of the first continuation byte
        std::uint8_t high = 0xBF;
        // 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF only continue a
        // character; as lead bytes they all end in the last branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong below U+10000
            if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // Catches a character cut off at the end, and must precede the reads of p[i + 1] and
        // beyond. The subtraction cannot wrap, because i < n.
        if (n - i < length) return false;
        // Only the first continuation byte has a narrowed range: E0 80 80 fails because 0x80 is
        // below 0xA0, while E2 82 AC passes.
        if (p[i + 1] < low || p[i + 1] > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += length;
    }
    return true;
}

std::optional<std::string> TextCipher::Encrypt(std::string_view plainText, const Key& key,
                                               const InitVector& iv) {
    const std::optional<std::vector<std::uint8_t>> encrypted =
        Transform(true, std::span(Bytes(plainText), plainText.size()), key, iv);
    if (!encrypted) return std::nullopt;
    // The encrypted bytes are not empty even for an empty text, since padding then fills a block
    // of its own.
    return EncodeBase64(*encrypted);
}

DecryptedText TextCipher::Decrypt(std::string_view encryptedText, const Key& key, const InitVector& iv) {
    DecryptedText result;
    const std::optional<std::vector<std::uint8_t>> bytes = DecodeBase64(encryptedText);
    if (!bytes) {
        result.error = CipherError::NotBase64;
        return result;
    }
    // An empty text decodes without an error to no bytes, so it ends here as BadLength and not as
    // NotBase64.
    if (bytes->empty() || bytes->size() % kBlockBytes != 0) {
        result.error = CipherError::BadLength;
        return result;
    }
    const std::optional<std::vector<std::uint8_t>> plain = Transform(false, *bytes, key, iv);
    if (!plain) {
        result.error = CipherError::BadPadding;
        return result;
    }
    result.text.assign(plain->begin(), plain->end());
    // A wrong key can by chance leave valid padding, and this check then catches many of the
    // garbled results. The text is cleared so that a caller does not get those bytes along with
    // the error.
    if (!IsUtf8(result.text)) {
        result.text.clear();
        result.error = CipherError::NotUtf8;
    }
    return result;
}

}  // namespace engine
