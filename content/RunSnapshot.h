#pragma once
// The state of a run at one moment, as an ordered list of named values: the placement of the
// character, of every enemy in play and of every orb and coin in play, the character's health
// and stats, the wallet and the inventory (each item by name with its level). Floats are kept
// as their bit patterns, so two snapshots are equal only when every value is exactly equal.
//
// Two runs from the same seed with the same input give the same snapshots; the first value that
// differs names where two runs parted. A snapshot is also one line of text (the hash, then every
// value as name=value with floats in hexadecimal), which reads back exactly.

#include <cstdint>
#include <string>
#include <vector>

class SampleSceneInstaller;

namespace content {

class RunSnapshot {
public:
    enum class Kind : std::uint8_t { Int, Float };
    struct Value {
        std::string name;
        Kind kind = Kind::Int;
        std::uint64_t bits = 0;  // an int as it is, a float as its 32-bit pattern
    };

    static RunSnapshot Take(const SampleSceneInstaller& services);

    const std::vector<Value>& Values() const { return _values; }
    // FNV-1a over every name and value, in order.
    std::uint64_t Hash() const;

    // "HASH name=value ..."; floats in hexadecimal notation.
    std::string Line() const;
    // Reads a Line back; false for a line that is not one.
    static bool FromLine(const std::string& line, RunSnapshot& out);

    // The first value that differs, as "name: A, then B" (with the decimal value of each), a
    // value only one of them has, or empty when the two are equal.
    static std::string FirstDifference(const RunSnapshot& a, const RunSnapshot& b);

    void AddInt(std::string name, std::int64_t value);
    void AddFloat(std::string name, float value);

private:
    std::vector<Value> _values;
};

}  // namespace content
