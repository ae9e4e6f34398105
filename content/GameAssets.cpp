/*
 * Builds the library of definition assets, refuses it when either of two assets the game needs is
 * absent, and publishes it. LoadGameAssets makes the library and hands ownership to its caller;
 * ProvideGameAssets passes it on to the engine, and the address bound in the app container is what
 * Assets later resolves for a scene. GameSettingsCipher goes round the engine and keeps a separate
 * library of its own.
 */
#include "GameAssets.h"

#include <utility>

#include "CipherDefinition.h"
#include "EnemyDefinition.h"
#include "EnemyTemplates.h"
#include "ItemAssets.h"
#include "Player/PlayerSO.h"
#include "PreferenceCipherSO.h"
#include "PlayerDefinition.h"
#include "WeaponTemplates.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace content {

std::vector<AssetType> GameAssetTypes() {
    return {CharacterAssetType(), EnemyAssetType(),    WeaponAssetType(),
            ScrollAssetType(),    ArtifactAssetType(), CipherAssetType()};
}

std::vector<engine::Template> GameTemplates() {
    std::vector<engine::Template> templates = EnemyTemplates();
    for (engine::Template& weapon : WeaponTemplates()) templates.push_back(std::move(weapon));
    return templates;
}

std::string AssetsFolder() {
    return std::string(VELMARSH_CONTENT_DIR) + "/assets";
}

std::string PicturesFolder() {
    return std::string(VELMARSH_CONTENT_DIR) + "/pictures";
}

// Messages are appended to errors, which is not cleared first. A library that fails a check is
// destroyed on return, so the caller gets a complete one or null.
std::unique_ptr<AssetLibrary> LoadGameAssets(std::vector<std::string>& errors, const std::string& folder) {
    // The templates that assets name.
    auto library = std::make_unique<AssetLibrary>(GameAssetTypes(), GameTemplates());
    if (!library->LoadFolder(folder, errors)) return nullptr;
    bool complete = true;
    auto missing = [&](const char* typeFolder, const char* name, const char* what) {
        errors.push_back(folder + "/" + typeFolder + "/" + name + ".json: " + what + " is missing");
        complete = false;
    };
    // Both lookups run even when the first one fails, so a single load reports both gaps.
    if (!library->Get<PlayerSO>(kPlayerAssetName)) missing(kCharactersFolder, kPlayerAssetName, "the run's character");
    if (!library->Get<PreferenceCipherSO>(kPreferenceCipherName))
        missing(kCiphersFolder, kPreferenceCipherName, "the cipher of the encrypted settings");
    return complete ? std::move(library) : nullptr;
}

namespace {

// The engine keeps the library; the container of app-wide services hands it to every scene.
AssetLibrary& Provide(engine::Engine& engine, std::unique_ptr<AssetLibrary> library) {
    // The move empties the parameter, so the container has to be given the address of the object
    // the engine keeps.
    AssetLibrary& kept = engine.Provide(std::move(library));
    engine.AppContainer().Bind<AssetLibrary>(&kept);
    return kept;
}

}  // namespace

bool ProvideGameAssets(engine::Engine& engine, std::vector<std::string>& errors) {
    std::unique_ptr<AssetLibrary> library = LoadGameAssets(errors);
    if (!library) return false;
    Provide(engine, std::move(library));
    return true;
}

const AssetLibrary& Assets(engine::Scene& scene) {
    const engine::Container& container = scene.GetContainer();
    if (container.IsBound<AssetLibrary>()) return *container.Resolve<AssetLibrary>();
    // The empty library is bound too, so a later call that sees this binding returns it without a
    // second warning.
    scene.GetEngine().GetLog().Warning("No asset library was loaded: every definition asset is missing");
    return Provide(scene.GetEngine(), std::make_unique<AssetLibrary>());
}

const PlayerSO* RunCharacter(engine::Scene& scene) {
    return Assets(scene).Get<PlayerSO>(kPlayerAssetName);
}

const PreferenceCipherSO* SettingsCipher(const AssetLibrary& library) {
    return library.Get<PreferenceCipherSO>(kPreferenceCipherName);
}

const PreferenceCipherSO* GameSettingsCipher() {
    // The load runs once, and a failure is kept as well: later calls return null without trying
    // again. The library is static because the returned pointer points into it.
    static const std::unique_ptr<AssetLibrary> library = [] {
        std::vector<std::string> errors;
        return LoadGameAssets(errors);
    }();
    return library ? SettingsCipher(*library) : nullptr;
}

}  // namespace content
