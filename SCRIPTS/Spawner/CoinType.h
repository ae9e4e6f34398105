#pragma once
// The kinds of coin: Cuprum (copper) coins pay for chests; nothing drops Silver ones unless a
// coin template says so.

enum class CoinType : int { Silver = 0, Cuprum = 1 };
