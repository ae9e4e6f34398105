/*
 * Holds int and string values in a map that lives as long as the object; both setters go through
 * Put, and the getters never convert, so the kind last written decides which getter sees a value.
 */
#include <map>
#include <variant>

#include "engine/services/PreferenceStore.h"

namespace engine {

namespace {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    explicit MemoryPreferenceStore(bool kept) : _kept(kept) {}

    int GetInt(std::string_view key, int defaultValue) const override {
        const auto it = _values.find(key);
        if (it == _values.end()) return defaultValue;
        // Null when the key holds a string: after SetString("a", "5"), GetInt("a", 1) gives 1, not
        // 5.
        const int* value = std::get_if<int>(&it->second);
        return value ? *value : defaultValue;
    }

    void SetInt(std::string_view key, int value) override { Put(key, value); }

    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        const auto it = _values.find(key);
        if (it == _values.end()) return std::string(defaultValue);
        const std::string* value = std::get_if<std::string>(&it->second);
        return value ? *value : std::string(defaultValue);
    }

    void SetString(std::string_view key, std::string_view value) override { Put(key, std::string(value)); }

    PreferenceKind KindOf(std::string_view key) const override {
        const auto it = _values.find(key);
        if (it == _values.end()) return PreferenceKind::None;
        // The variant has just two alternatives, so Malformed is never returned here.
        return std::holds_alternative<int>(it->second) ? PreferenceKind::Int : PreferenceKind::String;
    }

    void DeleteKey(std::string_view key) override {
        const auto it = _values.find(key);
        if (it != _values.end()) _values.erase(it);
    }

    // The answer is fixed at construction, whatever has been set or deleted since.
    bool Save() override { return _kept; }

private:
    using Value = std::variant<int, std::string>;

    // Assigning the whole variant lets a set change a key's kind. The key is copied into a
    // std::string only for a new entry.
    void Put(std::string_view key, Value value) {
        const auto it = _values.find(key);
        if (it != _values.end()) {
            it->second = std::move(value);
        } else {
            _values.emplace(std::string(key), std::move(value));
        }
    }

    // std::less<> lets find take a string_view; with the default comparator those calls would not
    // compile.
    std::map<std::string, Value, std::less<>> _values;
    bool _kept;
};

}  // namespace

std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore(bool kept) {
    return std::make_unique<MemoryPreferenceStore>(kept);
}

}  // namespace engine
