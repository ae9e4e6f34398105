/*
 * Records the state of a run as an ordered list of named numbers, so that two runs can be compared
 * value by value. Take fills the list from the scene's services; Hash reduces it to one number,
 * Line writes it as text, FromLine reads that text back, and FirstDifference names the first place
 * where two lists part. Floats are stored as bit patterns, so comparison is exact. Names and order
 * count too: renaming a value or moving an Add call changes the hash and makes earlier lines
 * differ.
 */
#include "RunSnapshot.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <sstream>

#include "CamerasDirector.h"
#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "EntitySO.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "Installer/SampleSceneInstaller.h"
#include "Inventory/Inventory.h"
#include "ItemsManager.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/DeadUI.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerStats.h"
#include "Scrolls/ScrollSO.h"
#include "Spawner/SpawnManager.h"
#include "TimeManager.h"
#include "UI/LevelUpUI.h"
#include "VFXManager/VFXManager.h"
#include "Weapons/WeaponBase.h"
#include "Weapons/WeaponSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Joystick.h"

namespace content {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a in 64 bits: xor with the byte first, then multiply, wrapping on overflow. Taking the
// running hash as a parameter lets Hash chain its calls; a size of 0 returns it unchanged.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
    return hash;
}

float AsFloat(std::uint64_t bits) {
    const auto pattern = static_cast<std::uint32_t>(bits);
    float f = 0.0f;
    std::memcpy(&f, &pattern, sizeof f);
    return f;
}

// The readable form used by FirstDifference. Nine significant digits tell any two different finite
// floats apart: 0.1f comes out as 0.100000001.
std::string Decimal(const RunSnapshot::Value& v) {
    char text[48];
    if (v.kind == RunSnapshot::Kind::Float)
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(AsFloat(v.bits)));
    else
        std::snprintf(text, sizeof text, "%" PRId64, static_cast<std::int64_t>(v.bits));
    return text;
}

void AddPlacement(RunSnapshot& s, const std::string& name, const engine::Transform& t) {
    const glm::vec3 p = t.Position();
    const glm::quat r = t.Rotation();
    s.AddFloat(name + ".x", p.x);
    s.AddFloat(name + ".y", p.y);
    s.AddFloat(name + ".z", p.z);
    s.AddFloat(name + ".qx", r.x);
    s.AddFloat(name + ".qy", r.y);
    s.AddFloat(name + ".qz", r.z);
    s.AddFloat(name + ".qw", r.w);
}

void AddPosition(RunSnapshot& s, const std::string& name, const engine::Transform& t) {
    const glm::vec3 p = t.Position();
    s.AddFloat(name + ".x", p.x);
    s.AddFloat(name + ".y", p.y);
    s.AddFloat(name + ".z", p.z);
}

void AddStats(RunSnapshot& s, const PlayerStats& st) {
    s.AddInt("stats.maxHealth", st.MaxHealthHP());
    s.AddFloat("stats.moveSpeed", st.MoveSpeed());
    s.AddFloat("stats.damageResistance", st.DamageResistance());
    s.AddFloat("stats.damage", st.Damage());
    s.AddFloat("stats.attackSpeed", st.AttackSpeed());
    s.AddFloat("stats.critChance", st.CritChance());
    s.AddFloat("stats.critMultiplier", st.CritMultiplier());
    s.AddFloat("stats.jumpHeight", st.JumpHeight());
    s.AddInt("stats.regen", st.RegenHP());
    s.AddFloat("stats.vampirism", st.Vampirism());
    s.AddFloat("stats.luck", st.Luck());
    s.AddInt("stats.chestCost", st.ChestOpenCost());
    s.AddFloat("stats.exp", st.CurrentExp());
    s.AddInt("stats.level", st.CurrentLevel());
    s.AddInt("stats.kills", st.KillsCount());
}

// Slot number and asset name both go into a value's name, so a swapped weapon shows up as a
// different name. An entry without a weapon is still recorded, as in weapon[2].none=-1. Artifacts
// are told apart by slot and level alone.
void AddInventory(RunSnapshot& s, const Inventory& inventory) {
    for (std::size_t i = 0; i < inventory.Weapons().size(); ++i) {
        const WeaponBase* weapon = inventory.Weapons()[i].Weapon();
        const std::string name = weapon && weapon->WeaponSO() ? weapon->WeaponSO()->name : "none";
        s.AddInt("weapon[" + std::to_string(i) + "]." + name, weapon ? weapon->Level() : -1);
    }
    for (std::size_t i = 0; i < inventory.Scrolls().size(); ++i) {
        const ScrollWrapper& scroll = inventory.Scrolls()[i].Scroll();
        const std::string name = scroll.ScrollSO() ? scroll.ScrollSO()->name : "none";
        s.AddInt("scroll[" + std::to_string(i) + "]." + name, scroll.Level());
    }
    for (std::size_t i = 0; i < inventory.Artifacts().size(); ++i)
        s.AddInt("artifact[" + std::to_string(i) + "]", inventory.Artifacts()[i].Artifact().Level());
}

}  // namespace

// A negative value wraps into the unsigned field and comes back through the cast in Line and
// Decimal: -1 is stored as 64 one bits.
void RunSnapshot::AddInt(std::string name, std::int64_t value) {
    _values.push_back({std::move(name), Kind::Int, static_cast<std::uint64_t>(value)});
}

void RunSnapshot::AddFloat(std::string name, float value) {
    std::uint32_t pattern = 0;
    std::memcpy(&pattern, &value, sizeof pattern);
    _values.push_back({std::move(name), Kind::Float, pattern});
}

// A service whose handle is empty adds no values, rather than zeros; FirstDifference then reports
// a differing name or a shorter list.
RunSnapshot RunSnapshot::Take(const SampleSceneInstaller& services) {
    RunSnapshot s;
    if (const PlayerController* player = services._PlayerController.Get()) {
        AddPlacement(s, "player", player->transform());
        if (const PlayerHealth* health = player->gameObject().GetComponent<PlayerHealth>())
            s.AddInt("player.health", health->Health());
        if (const Inventory* inventory = player->PlayerInventoryService()) AddInventory(s, *inventory);
    }
    if (const CrowdManager* crowd = services._CrowdManager.Get()) {
        std::size_t i = 0;
        // The number goes up only for handles that still resolve, so gaps close: with the second
        // of three empty, the others become enemy[0] and enemy[1]. Orbs and coins below are
        // numbered the same way.
        for (const engine::Ref<EnemyBase>& enemy : crowd->ActiveEnemies())
            if (const EnemyBase* e = enemy.Get())
                AddPlacement(s, "enemy[" + std::to_string(i++) + "]", e->transform());
    }
    if (const SpawnManager* spawner = services._EnemySpawner.Get()) {
        std::size_t i = 0;
        for (const engine::Ref<Exp>& orb : spawner->Orbs().Active())
            if (const Exp* o = orb.Get()) AddPosition(s, "orb[" + std::to_string(i++) + "]", o->transform());
        i = 0;
        for (const engine::Ref<Coin>& coin : spawner->Coins().Active())
            if (const Coin* c = coin.Get())
                AddPosition(s, "coin[" + std::to_string(i++) + "]", c->transform());
    }
    if (const PlayerStats* stats = services._PlayerStats.Get()) AddStats(s, *stats);
    if (const MoneyManager* wallet = services._MoneyManager.Get()) {
        s.AddInt("wallet.silver", wallet->SilverCoins());
        s.AddInt("wallet.cuprum", wallet->CuprumCoins());
    }
    return s;
}

std::uint64_t RunSnapshot::Hash() const {
    std::uint64_t hash = kFnvOffset;
    for (const Value& v : _values) {
        // A string's data() ends in a zero byte, so size() + 1 bytes can be read; that byte marks
        // where the name stops and the bits begin.
        hash = Mix(hash, v.name.data(), v.name.size() + 1);  // with its terminator
        hash = Mix(hash, &v.bits, sizeof v.bits);
    }
    return hash;
}

std::string RunSnapshot::Line() const {
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, Hash());
    std::string line = hash;
    for (const Value& v : _values) {
        char value[48];
        // %a writes the float in hexadecimal with nothing rounded away (1.5 as 0x1.8p+0), so
        // FromLine gets a finite value back bit for bit.
        if (v.kind == Kind::Float)
            std::snprintf(value, sizeof value, "%a", static_cast<double>(AsFloat(v.bits)));
        else
            std::snprintf(value, sizeof value, "%" PRId64, static_cast<std::int64_t>(v.bits));
        line += " " + v.name + "=" + value;
    }
    return line;
}

// Reverses Line, provided names hold no white space and no '='. The leading hash must be present
// but is not compared with the values. On failure out keeps its old content.
bool RunSnapshot::FromLine(const std::string& line, RunSnapshot& out) {
    std::istringstream words(line);
    std::string hash;
    if (!(words >> hash)) return false;
    RunSnapshot s;
    std::string word;
    while (words >> word) {
        const std::size_t eq = word.find('=');
        // An empty value has to be refused here: strtod and strtoll would stop at its terminator
        // at once, and the *end tests below would let it through as 0.
        if (eq == std::string::npos || eq + 1 >= word.size()) return false;
        const std::string value = word.substr(eq + 1);
        char* end = nullptr;
        // The text alone tells the kind: x or p marks a hexadecimal float, i or n an inf or nan,
        // and a decimal integer has none of these letters.
        if (value.find_first_of("xpin") != std::string::npos) {
            const double f = std::strtod(value.c_str(), &end);
            if (*end != '\0') return false;
            s.AddFloat(word.substr(0, eq), static_cast<float>(f));
        } else {
            const long long i = std::strtoll(value.c_str(), &end, 10);
            if (*end != '\0') return false;
            s.AddInt(word.substr(0, eq), i);
        }
    }
    out = std::move(s);
    return true;
}

std::string RunSnapshot::FirstDifference(const RunSnapshot& a, const RunSnapshot& b) {
    const std::size_t n = std::min(a._values.size(), b._values.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Value& x = a._values[i];
        const Value& y = b._values[i];
        if (x.name != y.name) return "value " + std::to_string(i) + ": " + x.name + ", then " + y.name;
        // Comparing bits makes 0 and -0 differ, and lets a NaN equal another of the same pattern.
        if (x.bits != y.bits || x.kind != y.kind) return x.name + ": " + Decimal(x) + ", then " + Decimal(y);
    }
    // The lists agree over their first n values by now, so entry n of the longer one is the first
    // extra.
    if (a._values.size() > n) return a._values[n].name + ": only in the first";
    if (b._values.size() > n) return b._values[n].name + ": only in the second";
    return {};
}

}  // namespace content
