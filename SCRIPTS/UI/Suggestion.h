#pragma once
// One offer card of the level-up screen: the item's picture, name and description, "New" or the
// level the item will reach, and the rarity's name in capitals in the rarity's colour. Its
// button takes the offer: the screen closes (the game resumes) and then the item is applied.
// A card of a screen that has already closed takes nothing.

#include <string>

#include "EntitySO.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LevelUpUI;
class PlayerStats;

class Suggestion : public engine::Component {
public:
    // The card's parts (authored); the background is not touched.
    engine::Ref<engine::Image> _ImageIcon;
    engine::Ref<engine::Text> _TextName;
    engine::Ref<engine::Text> _TextDescription;
    engine::Ref<engine::Text> _TextLevel;
    engine::Ref<engine::Text> _TextRariry;
    engine::Ref<engine::Image> _ImageBG;

    void Inject(engine::Container& c) override;

    // Fills the card with the offer of entitySO at rarity, held at level (0: not held).
    void Setup(const EntitySO& entitySO, int level, Rarity rarity);
    // Takes the offer (the card's button).
    void PressButtonSelect();

    const EntitySO* Item() const { return _entitySO; }
    ::Rarity OfferedRarity() const { return _rarity; }

    // The name of a rarity in capitals; the decimal number for a value outside the enumeration.
    static std::string RarityText(::Rarity rarity);

private:
    const EntitySO* _entitySO = nullptr;
    ::Rarity _rarity = ::Rarity::Common;
    engine::Ref<LevelUpUI> _levelUpUI;
    engine::Ref<PlayerStats> _playerStats;
};
