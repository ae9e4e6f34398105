#pragma once
// Where an item may be offered: in a chest, by a jug (Jub; nothing asks for it) or on the
// level-up screen.

enum class ItemSource { Chest = 0, Jub = 1, LevelUp = 2 };
