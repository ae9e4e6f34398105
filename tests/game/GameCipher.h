#pragma once
// The game's authored cipher of the encrypted settings (an empty one, after a failure, when the
// game's assets cannot be read).

#include <gtest/gtest.h>

#include "PreferenceCipherSO.h"
#include "content/GameAssets.h"

namespace gametest {

inline const PreferenceCipherSO& GameCipher() {
    static const PreferenceCipherSO none{};
    const PreferenceCipherSO* cipher = content::GameSettingsCipher();
    EXPECT_NE(cipher, nullptr) << "the game's assets cannot be read";
    return cipher ? *cipher : none;
}

}  // namespace gametest
