/*
 * Binds a cipher asset's two JSON texts to the members of PreferenceCipherSO.
 */
#include "CipherDefinition.h"

#include "AssetFields.h"
#include "PreferenceCipherSO.h"

namespace content {

AssetType CipherAssetType() {
    // Type() ends the chain, since it yields the AssetType to return.
    return AssetFields<PreferenceCipherSO>(kCiphersFolder)
        .LettersAndDigits("Key", &PreferenceCipherSO::Key)
        .Hexadecimal("InitVector", &PreferenceCipherSO::InitVector)
        .Type();
}

}  // namespace content
