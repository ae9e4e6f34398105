#pragma once
// Values kept in the preference store in a form that cannot be read or edited as plain text:
// each value is written as text (an integer in decimal, a float in its shortest round-trip
// form, "C" number format), encrypted and stored as Base64 text under its key (the stored form
// is engine::TextCipher's, under the key and initialisation vector of the game's authored
// PreferenceCipherSO, which every operation is given). The same value always gives the same
// stored text. This is obfuscation, not protection: the key ships with the game and nothing
// checks integrity. Keep nothing here that matters.
//
// The getters give the caller's default when the key is missing (nothing logged, nothing
// stored) and, with one warning, when the entry cannot be read back: not text at all (a number,
// a damaged row of the file), not Base64, not whole cipher blocks, bad padding, not UTF-8 text,
// or (for the number getters) not a number that fits the type. The setters only put the entry
// into the store; saving it is the caller's.

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/TextCipher.h"

namespace engine {
class Log;
class PreferenceStore;
}  // namespace engine
struct PreferenceCipherSO;

class EncryptedPreferences {
public:
    EncryptedPreferences() = delete;

    // The stored text of a value's text; none only if the cipher itself fails.
    static std::optional<std::string> Encrypt(const PreferenceCipherSO& cipher, std::string_view plainText);
    static engine::DecryptedText Decrypt(const PreferenceCipherSO& cipher, std::string_view encryptedText);

    static void SetEncryptedString(const PreferenceCipherSO& cipher, engine::PreferenceStore& store,
                                   std::string_view key, std::string_view value);
    static std::string GetEncryptedString(const PreferenceCipherSO& cipher, const engine::PreferenceStore& store,
                                          engine::Log& log, std::string_view key, std::string_view defaultValue);
    static void SetEncryptedInt(const PreferenceCipherSO& cipher, engine::PreferenceStore& store,
                                std::string_view key, int value);
    static int GetEncryptedInt(const PreferenceCipherSO& cipher, const engine::PreferenceStore& store,
                               engine::Log& log, std::string_view key, int defaultValue);
    static void SetEncryptedFloat(const PreferenceCipherSO& cipher, engine::PreferenceStore& store,
                                  std::string_view key, float value);
    static float GetEncryptedFloat(const PreferenceCipherSO& cipher, const engine::PreferenceStore& store,
                                   engine::Log& log, std::string_view key, float defaultValue);

    // A decimal integer with optional white space around it and an optional leading sign,
    // digits only otherwise, within 32 bits.
    static std::optional<int> ParseInt(std::string_view text);
    // A float in the form FloatText writes (or any "C" decimal or exponent form), with optional
    // white space around it and an optional leading sign.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::string FloatText(float value);

private:
    // The decrypted text under key; none (after one warning) when the entry cannot be read.
    static std::optional<std::string> ReadText(const PreferenceCipherSO& cipher, const engine::PreferenceStore& store,
                                               engine::Log& log, std::string_view key);
    static void Store(const PreferenceCipherSO& cipher, engine::PreferenceStore& store, std::string_view key,
                      std::string_view plainText);
};
