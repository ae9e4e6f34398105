// Fuzz target: the reading of encrypted preference values. The first byte of the input chooses
// what the rest is (its value modulo four):
//   0  a stored text under the game's key: Base64 decoding, decryption and every typed getter;
//   1  a value's text: encrypted under the game's key, then read back by every typed getter;
//   2  a key and an initialisation vector (16 bytes each), then a stored text decrypted under them;
//   3  a number's text for the integer and float parsers.
// Besides crashes, sanitizer reports and hangs, it stops on a broken promise of the readers:
// what reads cleanly is what writing that value gives back (Base64 and cipher text are read in
// their one canonical form only), a value's text survives its round trip when it is UTF-8 and
// fails as "not UTF-8" when it is not, a number read back is the number written, and a getter
// logs at most one warning.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "EncryptedPreferences.h"
#include "PreferenceCipherSO.h"
#include "content/GameAssets.h"
#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/TextCipher.h"

namespace {

constexpr const char* kKey = "Value";

void Require(bool holds) {
    if (!holds) __builtin_trap();
}

// The game's authored key and vector.
const PreferenceCipherSO& GameCipher() {
    const PreferenceCipherSO* cipher = content::GameSettingsCipher();
    Require(cipher != nullptr);
    return *cipher;
}

engine::Log& CapturingLog() {
    static engine::Log log(/*toStderr=*/false);
    log.StartCapture();
    log.ClearCaptured();
    return log;
}

std::size_t Warnings(const engine::Log& log) {
    std::size_t n = 0;
    for (const engine::LogLine& line : log.Captured()) n += line.level == engine::LogLevel::Warning ? 1 : 0;
    return n;
}

// Every typed getter on the stored text, each with at most one warning.
void ReadTyped(std::string_view stored) {
    static const std::unique_ptr<engine::PreferenceStore> store = engine::MakeMemoryPreferenceStore();
    store->SetString(kKey, stored);
    engine::Log& log = CapturingLog();
    const std::string text = EncryptedPreferences::GetEncryptedString(GameCipher(), *store, log, kKey, "default");
    Require(Warnings(log) <= 1);
    log.ClearCaptured();
    const int integer = EncryptedPreferences::GetEncryptedInt(GameCipher(), *store, log, kKey, -7);
    Require(Warnings(log) <= 1);
    log.ClearCaptured();
    const float number = EncryptedPreferences::GetEncryptedFloat(GameCipher(), *store, log, kKey, -7.5f);
    Require(Warnings(log) <= 1);
    const engine::DecryptedText decrypted = EncryptedPreferences::Decrypt(GameCipher(), stored);
    if (decrypted.Ok()) {
        Require(text == decrypted.text);
        if (const auto parsed = EncryptedPreferences::ParseInt(text)) Require(integer == *parsed);
        if (const auto parsed = EncryptedPreferences::ParseFloat(text); parsed && !std::isnan(*parsed))
            Require(number == *parsed);
    } else {
        Require(text == "default" && integer == -7 && number == -7.5f);
    }
}

void StoredText(std::string_view stored) {
    if (const auto bytes = engine::TextCipher::DecodeBase64(stored))
        Require(engine::TextCipher::EncodeBase64(*bytes) == stored);
    const engine::DecryptedText decrypted = EncryptedPreferences::Decrypt(GameCipher(), stored);
    if (decrypted.Ok()) Require(EncryptedPreferences::Encrypt(GameCipher(), decrypted.text) == stored);
    ReadTyped(stored);
}

void ValueText(std::string_view value) {
    const std::optional<std::string> stored = EncryptedPreferences::Encrypt(GameCipher(), value);
    Require(stored.has_value());
    const engine::DecryptedText decrypted = EncryptedPreferences::Decrypt(GameCipher(), *stored);
    if (engine::TextCipher::IsUtf8(value))
        Require(decrypted.Ok() && decrypted.text == value);
    else
        Require(decrypted.error == engine::CipherError::NotUtf8);
    ReadTyped(*stored);
}

void OtherKey(std::string_view input) {
    engine::TextCipher::Key key{};
    engine::TextCipher::InitVector iv{};
    if (input.size() < key.size() + iv.size()) return;
    std::memcpy(key.data(), input.data(), key.size());
    std::memcpy(iv.data(), input.data() + key.size(), iv.size());
    const std::string_view stored = input.substr(key.size() + iv.size());
    const engine::DecryptedText decrypted = engine::TextCipher::Decrypt(stored, key, iv);
    if (decrypted.Ok()) Require(engine::TextCipher::Encrypt(decrypted.text, key, iv) == stored);
}

void NumberText(std::string_view text) {
    if (const auto parsed = EncryptedPreferences::ParseInt(text))
        Require(EncryptedPreferences::ParseInt(std::to_string(*parsed)) == parsed);
    if (const auto parsed = EncryptedPreferences::ParseFloat(text); parsed && !std::isnan(*parsed)) {
        const auto again = EncryptedPreferences::ParseFloat(EncryptedPreferences::FloatText(*parsed));
        Require(again && std::memcmp(&*again, &*parsed, sizeof(float)) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: StoredText(rest); break;
        case 1: ValueText(rest); break;
        case 2: OtherKey(rest); break;
        default: NumberText(rest); break;
    }
    return 0;
}
