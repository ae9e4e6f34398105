#pragma once
// The settings of the encrypted preference values (PreferenceCipherSO) as a type of the asset
// library: its files are content/assets/Ciphers/<Name>.json, with the key as a text of 16
// letters and digits ("Key") and the initialisation vector as 32 hexadecimal digits
// ("InitVector"). The game's values are kPreferenceCipherName's.

#include "AssetType.h"

namespace content {

inline constexpr const char* kCiphersFolder = "Ciphers";
inline constexpr const char* kPreferenceCipherName = "Preferences";

AssetType CipherAssetType();

}  // namespace content
