#pragma once
// The jug the level is scattered with: a JugBase with nothing of its own.

#include "JugSpawner/JugBase.h"

class Jug : public JugBase {};
