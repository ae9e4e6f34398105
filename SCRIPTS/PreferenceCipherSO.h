#pragma once
// The settings of the encrypted preference values (EncryptedPreferences): the AES-128 key, the
// UTF-8 bytes of a text of 16 letters and digits, and the 16-byte initialisation vector. An
// authored asset, read-only at run time. Both are the same in every installation and every
// build: values stored under one key and vector read only under the same, so changing either
// makes every stored encrypted value unreadable.

#include <string>

#include "engine/services/TextCipher.h"

struct PreferenceCipherSO {
    // The asset's name: the stem of its definition file.
    std::string name;

    engine::TextCipher::Key Key{};
    engine::TextCipher::InitVector InitVector{};
};
