/*
 * Keeps text, int and float preferences as encrypted text in a PreferenceStore. The setters turn a
 * value into text and pass it through Store, which encrypts it; the getters fetch and decrypt it
 * through ReadText, then parse it. An entry that can't be read or parsed gives the caller's
 * default and one warning, while an absent one gives the default silently. The functions hold no
 * state: cipher, store and log come with each call.
 */
#include "EncryptedPreferences.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "PreferenceCipherSO.h"
#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"

namespace {

// The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
// Unlike std::isspace, the result doesn't depend on the locale.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // The result is a view into the caller's text and is valid only as long as that text.
    return text;
}

// The number's text without white space and without a leading "+"; whether a "-" leads.
std::string_view Unsigned(std::string_view text, bool& negative) {
    text = Trimmed(text);
    negative = !text.empty() && text.front() == '-';
    // Takes off one sign at most, and white space only before it: " -42 " gives "42" with negative
    // set, while "- 42" leaves " 42", which both parsers refuse.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return text;
}

// Logs the key and the reason, but not the stored text.
void WarnUnreadable(engine::Log& log, std::string_view key, std::string_view reason) {
    log.Warning("Encrypted preference " + std::string(key) + " is unreadable (" + std::string(reason) +
                "); using the default");
}

void WarnNotANumber(engine::Log& log, std::string_view key) {
    log.Warning("Encrypted preference " + std::string(key) + " is not a number; using the default");
}

}  // namespace

// Key and vector come from the cipher asset, so an entry has to be read with the same asset values
// it was written with. Empty when the encryption fails.
std::optional<std::string> EncryptedPreferences::Encrypt(const PreferenceCipherSO& cipher,
                                                         std::string_view plainText) {
    return engine::TextCipher::Encrypt(plainText, cipher.Key, cipher.InitVector);
}

engine::DecryptedText EncryptedPreferences::Decrypt(const PreferenceCipherSO& cipher,
                                                    std::string_view encryptedText) {
    return engine::TextCipher::Decrypt(encryptedText, cipher.Key, cipher.InitVector);
}

void EncryptedPreferences::Store(const PreferenceCipherSO& cipher, engine::PreferenceStore& store,
                                 std::string_view key, std::string_view plainText) {
    // The cipher fails only when OpenSSL cannot run at all; the entry is then left as it was.
    if (const std::optional<std::string> stored = Encrypt(cipher, plainText)) store.SetString(key, *stored);
}

std::optional<std::string> EncryptedPreferences::ReadText(const PreferenceCipherSO& cipher,
                                                          const engine::PreferenceStore& store, engine::Log& log,
                                                          std::string_view key) {
    // An entry that is not text is reported here, and only here: asked for its text, the store
    // would warn about it as well.
    switch (store.KindOf(key)) {
        case engine::PreferenceKind::None:
            // No warning here: a preference that was never saved is an ordinary case.
            return std::nullopt;
        case engine::PreferenceKind::Int:
            // An entry stored as a plain integer isn't taken over as the value, even by
            // GetEncryptedInt; the caller gets its default.
            WarnUnreadable(log, key, "a number, not text");
            return std::nullopt;
        case engine::PreferenceKind::Malformed:
            WarnUnreadable(log, key, "a damaged entry");
            return std::nullopt;
        case engine::PreferenceKind::String:
            break;
    }
    engine::DecryptedText decrypted = Decrypt(cipher, store.GetString(key, {}));
    if (!decrypted.Ok()) {
        WarnUnreadable(log, key, engine::DescribeCipherError(decrypted.error));
        return std::nullopt;
    }
    // The move is written out because a member of a local object, unlike the local itself, would
    // be copied on return.
    return std::move(decrypted.text);
}

void EncryptedPreferences::SetEncryptedString(const PreferenceCipherSO& cipher, engine::PreferenceStore& store,
                                              std::string_view key, std::string_view value) {
    Store(cipher, store, key, value);
}

std::string EncryptedPreferences::GetEncryptedString(const PreferenceCipherSO& cipher,
                                                     const engine::PreferenceStore& store, engine::Log& log,
                                                     std::string_view key, std::string_view defaultValue) {
    std::optional<std::string> text = ReadText(cipher, store, log, key);
    // Tests whether a text was read, not whether it has characters: a stored empty text comes back
    // empty and isn't replaced by the default.
    return text ? std::move(*text) : std::string(defaultValue);
}

void EncryptedPreferences::SetEncryptedInt(const PreferenceCipherSO& cipher, engine::PreferenceStore& store,
                                           std::string_view key, int value) {
    // std::to_string writes plain digits with a leading "-" if needed, a form ParseInt reads back
    // for every int.
    Store(cipher, store, key, std::to_string(value));
}

int EncryptedPreferences::GetEncryptedInt(const PreferenceCipherSO& cipher, const engine::PreferenceStore& store,
                                          engine::Log& log, std::string_view key, int defaultValue) {
    const std::optional<std::string> text = ReadText(cipher, store, log, key);
    if (!text) return defaultValue;
    const std::optional<int> value = ParseInt(*text);
    if (!value) {
        WarnNotANumber(log, key);
        return defaultValue;
    }
    return *value;
}

void EncryptedPreferences::SetEncryptedFloat(const PreferenceCipherSO& cipher, engine::PreferenceStore& store,
                                             std::string_view key, float value) {
    Store(cipher, store, key, FloatText(value));
}

float EncryptedPreferences::GetEncryptedFloat(const PreferenceCipherSO& cipher, const engine::PreferenceStore& store,
                                              engine::Log& log, std::string_view key, float defaultValue) {
    const std::optional<std::string> text = ReadText(cipher, store, log, key);
    if (!text) return defaultValue;
    const std::optional<float> value = ParseFloat(*text);
    if (!value) {
        WarnNotANumber(log, key);
        return defaultValue;
    }
    return *value;
}

// Takes the whole text or nothing: surrounding white space and one sign are allowed, but "12a",
// "1.0" and "+-5" give no value.
std::optional<int> EncryptedPreferences::ParseInt(std::string_view text) {
    bool negative = false;
    const std::string_view digits = Unsigned(text, negative);
    if (digits.empty()) return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // Digits alone can still fail here, when the number is too large for unsigned long long.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const unsigned long long limit = negative ? 2147483648ULL : static_cast<unsigned long long>(INT_MAX);
    if (magnitude > limit) return std::nullopt;
    // Negated in long long, because 2147483648, the magnitude of the lowest int, doesn't fit an
    // int before the sign is applied.
    const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return static_cast<int>(value);
}

std::optional<float> EncryptedPreferences::ParseFloat(std::string_view text) {
    bool negative = false;
    const std::string_view number = Unsigned(text, negative);
    // A second sign ("+-1") is not a number.
    if (number.empty() || number.front() == '-' || number.front() == '+') return std::nullopt;
    float value = 0.0f;
    // std::from_chars reads a "." as the decimal point whatever the locale and accepts exponents,
    // so "1.5e3" gives 1500. It stops at the first character that doesn't fit, hence the check of
    // end below: "1.5x" is refused, as is "1e50", which is out of a float's range.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return negative ? -value : value;
}

std::string EncryptedPreferences::FloatText(float value) {
    char buffer[32];
    // Without a format or precision, std::to_chars writes the shortest text that reads back as the
    // same float: 0.1f becomes "0.1". It adds no terminating null, so the string is built from the
    // range up to end.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}
