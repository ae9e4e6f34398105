#pragma once
// The sixteen kinds of bug unit a save record can name, numbered 0 to 15.

enum class BugsNames {
    Gnat = 0,
    Midge = 1,
    Mosquito = 2,
    Firefly = 3,
    Waterstrider = 4,
    Dragonfly = 5,
    Damselfly = 6,
    Mayfly = 7,
    Caddisfly = 8,
    Backswimmer = 9,
    DivingBeetle = 10,
    Whirligig = 11,
    Leech = 12,
    Snail = 13,
    Cricket = 14,
    Hornet = 15,
};
