#include "PlayerDefinition.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace content {

namespace {

using Json = nlohmann::json;

std::string TypeName(const Json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "true or false";
    if (value.is_number_integer()) return "an integer";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "text";
    if (value.is_array()) return "a list";
    return "an object";
}

// Reads the fields of one asset, keeping the first problem found.
class FieldReader {
public:
    FieldReader(const Json& object, const std::string& file) : _object(object), _file(file) {}

    const std::string& Error() const { return _error; }

    void Text(const char* field, std::string& out) {
        const Json* value = Find(field);
        if (!value) return;
        if (!value->is_string()) return Fail(field, "must be text, not " + TypeName(*value));
        out = value->get<std::string>();
    }

    void Integer(const char* field, int& out, int min = std::numeric_limits<int>::min()) {
        const Json* value = Find(field);
        if (!value) return;
        if (!value->is_number_integer()) return Fail(field, "must be an integer, not " + TypeName(*value));
        const bool inRange =
            value->is_number_unsigned()
                ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      value->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!inRange) return Fail(field, "is out of the integer range");
        const int v = static_cast<int>(value->get<std::int64_t>());
        if (v < min) return Fail(field, "must be at least " + std::to_string(min));
        out = v;
    }

    void Number(const char* field, float& out, bool nonNegative = false) {
        const Json* value = Find(field);
        if (!value) return;
        if (!value->is_number()) return Fail(field, "must be a number, not " + TypeName(*value));
        const double v = value->get<double>();
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
            return Fail(field, "is out of range");
        if (nonNegative && v < 0.0) return Fail(field, "must not be negative");
        out = static_cast<float>(v);
    }

    // A reference to another asset that cannot be resolved yet: it must be null.
    void NullReference(const char* field) {
        const Json* value = Find(field);
        if (!value) return;
        if (!value->is_null())
            return Fail(field, "must be null (no weapon assets exist yet), not " + TypeName(*value));
    }

    // Every field of the file must be one that was read.
    void NoOthers() {
        if (!_error.empty()) return;
        for (const auto& [key, value] : _object.items()) {
            if (_known.count(key) == 0) {
                _error = _file + ": unknown field \"" + key + "\"";
                return;
            }
        }
    }

private:
    const Json* Find(const char* field) {
        _known.insert(field);
        if (!_error.empty()) return nullptr;
        auto it = _object.find(field);
        if (it == _object.end()) {
            _error = _file + ": field \"" + std::string(field) + "\" is missing";
            return nullptr;
        }
        return &*it;
    }
    void Fail(const char* field, const std::string& what) {
        _error = _file + ": field \"" + std::string(field) + "\" " + what;
    }

    const Json& _object;
    const std::string& _file;
    std::string _error;
    std::set<std::string> _known;
};

}  // namespace

std::string AssetPath(std::string_view name) {
    return std::string(VELMARSH_CONTENT_DIR) + "/assets/" + std::string(name) + ".json";
}

namespace {

PlayerSOLoad Parse(std::string_view text, const std::string& file) {
    PlayerSOLoad result;
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        result.error = file + ": not valid JSON (" + e.what() + ")";
        return result;
    }
    if (!root.is_object()) {
        result.error = file + ": must hold one object of fields, not " + TypeName(root);
        return result;
    }

    PlayerSO so;
    so.name = std::filesystem::path(file).stem().string();
    FieldReader read(root, file);
    read.Text("CharacaterName", so.CharacaterName);
    read.Text("CharacterDescription", so.CharacterDescription);
    read.Text("CharacterIcon", so.CharacterIcon);
    read.NullReference("StartingWeapon");
    read.Integer("MaxHealth", so.MaxHealth, 1);
    read.Number("MoveSpeed", so.MoveSpeed, true);
    read.Number("DamageResistance", so.DamageResistance);
    read.Number("AttackDamage", so.AttackDamage);
    read.Number("AttackSpeed", so.AttackSpeed);
    read.Number("CriticalChance", so.CriticalChance);
    read.Number("CriticalMultiplier", so.CriticalMultiplier);
    read.Number("JumpPower", so.JumpPower, true);
    read.Integer("HealthRegen", so.HealthRegen);
    read.Number("VampirismChance", so.VampirismChance);
    read.Number("MagicPower", so.MagicPower);
    read.Number("FireResistance", so.FireResistance);
    read.Number("IceResistance", so.IceResistance);
    read.Number("PoisonResistance", so.PoisonResistance);
    read.Number("KnockbackResistance", so.KnockbackResistance);
    read.Number("Luck", so.Luck);
    read.Number("Drag", so.Drag, true);
    read.NoOthers();

    if (!read.Error().empty()) {
        result.error = read.Error();
        return result;
    }
    result.asset = std::move(so);
    return result;
}

}  // namespace

PlayerSOLoad ParsePlayerSO(std::string_view text, const std::string& file) {
    try {
        return Parse(text, file);
    } catch (const std::exception& e) {
        PlayerSOLoad result;
        result.error = file + ": cannot be read (" + e.what() + ")";
        return result;
    }
}

PlayerSOLoad LoadPlayerSO(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        PlayerSOLoad result;
        result.error = path + ": cannot be read";
        return result;
    }
    return ParsePlayerSO(text.str(), path);
}

const PlayerSO* PlayerCharacter(engine::Log& log) {
    static const PlayerSOLoad loaded = LoadPlayerSO(AssetPath(kPlayerAssetName));
    if (!loaded.asset) {
        log.Warning(loaded.error);
        return nullptr;
    }
    return &*loaded.asset;
}

}  // namespace content
