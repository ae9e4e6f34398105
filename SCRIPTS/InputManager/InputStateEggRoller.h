#pragma once
// An input state that shows a panel with a close button; closing returns to the in-game state.

#include "InputManager/InputState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class InputManager;

class InputStateEggRoller : public InputState {
public:
    // The state's panel, its two roll buttons and its rarity label (authored).
    engine::Ref<engine::GameObject> _Canvas;
    engine::Ref<engine::Button> _ButtonAutoRoll;
    engine::Ref<engine::Button> _ButtonHideRoll;
    engine::Ref<engine::Text> _TextRarity;

    void Inject(engine::Container& c) override;

    // Shows the panel.
    void EnterState() override;
    // Hides the panel and the rarity label.
    void ExitState() override;
    void UpdateState() override {}
    // Hides the panel, both buttons and the rarity label.
    void Init() override;

    // The close button: back to the in-game state.
    void CloseEggRoller();

private:
    engine::Ref<InputManager> _inputManager;
};
