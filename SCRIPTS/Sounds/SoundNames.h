#pragma once
// The names of the run's sound objects under SoundDirector, by which the game plays them.

#include <string_view>

namespace sounds {

inline constexpr std::string_view kPressButton = "Sound_PressButton";
inline constexpr std::string_view kEnemyHit = "Sound_EnemyHit";
inline constexpr std::string_view kPlayerHit = "Sound_PlayerHit";
inline constexpr std::string_view kEnemyDeath = "Sound_EnemyDeath";
inline constexpr std::string_view kPickupExp = "Sound_PickupExp";
inline constexpr std::string_view kPickupCoin = "Sound_PickupCoin";
inline constexpr std::string_view kLevelUp = "Sound_LevelUp";
inline constexpr std::string_view kChestOpen = "Sound_ChestOpen";
inline constexpr std::string_view kMusic = "Music";

}  // namespace sounds
