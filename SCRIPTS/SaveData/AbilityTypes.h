#pragma once
// The abilities a save record can hold.

enum class AbilityTypes { None = 0, Fury = 1, Sugar = 2, Glue = 3, Poison = 4 };
