#pragma once
// Stands in the scene for haptics; it does nothing.

#include "engine/core/Component.h"

class Vibration : public engine::Component {};
