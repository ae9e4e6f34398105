/*
 * Shows one offer and passes it on when taken. Setup stores the item and rarity that
 * PressButtonSelect later hands to PlayerStats, so it has to run before the button can do anything
 * useful.
 */
#include "UI/Suggestion.h"

#include <string>

#include "Player/PlayerStats.h"
#include "UI/LevelUpUI.h"
#include "engine/container/Container.h"
#include "engine/core/Format.h"

void Suggestion::Inject(engine::Container& c) {
    _levelUpUI = c.Resolve<LevelUpUI>();
    _playerStats = c.Resolve<PlayerStats>();
}

std::string Suggestion::RarityText(::Rarity rarity) {
    switch (rarity) {
        case ::Rarity::Common:
            return "COMMON";
        case ::Rarity::Uncommon:
            return "UNCOMMON";
        case ::Rarity::Rare:
            return "RARE";
        case ::Rarity::Epic:
            return "EPIC";
        case ::Rarity::Legendary:
            return "LEGENDARY";
    }
    return engine::Format("{0}", static_cast<int>(rarity));
}

void Suggestion::Setup(const EntitySO& entitySO, int level, ::Rarity rarity) {
    // Only the address is kept, so the item has to outlive the card.
    _entitySO = &entitySO;
    _rarity = rarity;
    if (engine::Image* icon = _ImageIcon.Get()) icon->SetPicture(entitySO.EntityIcon);
    if (engine::Text* name = _TextName.Get()) name->SetText(entitySO.EntityName);
    if (engine::Text* description = _TextDescription.Get()) description->SetText(entitySO.EntityDescription);
    // The level the item will have once taken.
    if (engine::Text* text = _TextLevel.Get()) text->SetText(level <= 0 ? "New" : engine::Format("Level {0}", level + 1));
    if (engine::Text* text = _TextRariry.Get()) {
        text->SetText(RarityText(rarity));
        text->SetColor(entitySO.GetRarityColor(rarity));
    }
}

void Suggestion::PressButtonSelect() {
    LevelUpUI* screen = _levelUpUI.Get();
    // After the first press the screen is closed and IsShowing is false, so a second press does
    // not apply the item again.
    if (!screen || !screen->IsShowing(*this)) return;
    // This destroys the card's own object, yet the next line still reads its members; that works
    // because Destroy takes effect at the end of the frame.
    screen->CloseLevelUpUI();
    if (PlayerStats* stats = _playerStats.Get()) stats->ApplyStat(_entitySO, _rarity);
}
