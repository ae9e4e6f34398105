#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/PartArena.h"

using namespace engine;

namespace {

struct alignas(64) Wide {
    std::uint64_t words[20];  // over two cache lines
};

struct Small {
    int value = 7;
};

// Blocks of several sizes, more of them than one piece holds, some given back and taken again
// in between: each keeps its own bytes, aligned to a cache line.
TEST(PartArena, BlocksKeepTheirBytesAcrossPiecesAndReuse) {
    PartArena arena;
    std::vector<PartArena::Owned<Wide>> wide;
    std::vector<PartArena::Owned<Small>> small;
    const std::size_t count = 2 * PartArena::kPieceSize / sizeof(Wide) + 3;
    for (std::size_t i = 0; i < count; ++i) {
        wide.push_back(arena.New<Wide>());
        for (std::uint64_t& w : wide.back()->words) w = i;
        small.push_back(arena.New<Small>());
        small.back()->value = static_cast<int>(i);
        if (i % 3 == 0) {  // one of each given back, then taken again at once
            wide.erase(wide.begin() + static_cast<long>(i / 2));
            small.erase(small.begin() + static_cast<long>(i / 2));
        }
    }
    for (std::size_t i = 0; i < wide.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide[i].get()) % PartArena::kBlockAlign, 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small[i].get()) % PartArena::kBlockAlign, 0u);
    }
    std::size_t wrong = 0;
    std::vector<std::uint64_t> seen;
    for (const auto& w : wide) {
        for (std::uint64_t word : w->words)
            if (word != w->words[0]) ++wrong;
        seen.push_back(w->words[0]);
    }
    EXPECT_EQ(wrong, 0u);
    // Every survivor still holds the number it was made with, and no two share one.
    std::vector<int> values;
    for (const auto& s : small) values.push_back(s->value);
    std::sort(seen.begin(), seen.end());
    std::sort(values.begin(), values.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());
    EXPECT_EQ(seen.size(), values.size());
}

TEST(PartArena, NewValueInitialises) {
    PartArena arena;
    PartArena::Owned<Small> first = arena.New<Small>();
    first->value = 99;
    first.reset();  // its block is given back and may be the next one
    EXPECT_EQ(arena.New<Small>()->value, 7);
    EXPECT_EQ(arena.New<Wide>()->words[19], 0u);
}

}  // namespace
