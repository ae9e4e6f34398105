#pragma once
// A generic window whose show and hide handlers are bound to buttons. Showing it activates its
// animator's object, sets the animator's "show" flag, plays the show sound, shows the backdrop
// and hides the listed objects; hiding it undoes each step at once (so a closing animation gets
// no frame to play) and shows exactly the listed objects again. The hide sound plays at volume
// and pitch 1, which stay set on its source.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

class GameManager;
class SoundManager;

class Window : public engine::Component {
public:
    // The animator's bool parameter that the window's animation follows.
    static constexpr std::string_view kShowParameter = "show";
    // The object whose GameManager the window keeps.
    static constexpr std::string_view kWorldObject = "World";

    // Authored: the animator, whose object is shown and hidden with the window; the sounds
    // played as it shows and as it hides (either may be empty); the objects hidden while it is
    // shown; the backdrop (may be empty).
    engine::Ref<engine::Animator> Anim;
    engine::Ref<SoundManager> SoundShow;
    engine::Ref<SoundManager> SoundHide;
    std::vector<engine::Ref<engine::GameObject>> HidedObjects;
    engine::Ref<engine::GameObject> FadeObj;
    // The GameManager of the object named "World", taken on the first frame (none without one).
    engine::Ref<GameManager> GM;

    void OnFirstFrame() override;

    void ShowWindow();
    void HideWindow();
    // Does nothing.
    void SetDragonPreview(int lvl, const std::string& dragonName);
};
