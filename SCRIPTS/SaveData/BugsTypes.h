#pragma once
// How a bug unit fights.

enum class BugsTypes { Melee = 0, Range = 1 };
