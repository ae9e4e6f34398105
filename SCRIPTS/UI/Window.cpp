/*
 * Switches a window and its surroundings between two states, with ShowWindow and HideWindow as
 * mirror images over the same authored references. Each reference is tested on its own, so an
 * empty one skips only its own step.
 */
#include "UI/Window.h"

#include "GameManager.h"
#include "Sounds/SoundManager.h"
#include "engine/core/Scene.h"

namespace {
// The hide sound plays at full volume and normal pitch, and its object stays.
constexpr float kHideVolume = 1.0f;
constexpr float kHidePitch = 1.0f;
constexpr float kKeepObject = 0.0f;
}  // namespace

void Window::OnFirstFrame() {
    // Looked up by name, so GM is empty until the first frame has run.
    engine::GameObject* world = gameObject().GetScene().Find(kWorldObject);
    GM = world ? world->GetComponent<GameManager>() : nullptr;
}

void Window::ShowWindow() {
    engine::Animator* anim = Anim.Get();
    if (anim) {
        anim->gameObject().SetActive(true);
        anim->SetBool(kShowParameter, true);
    }
    if (SoundManager* sound = SoundShow.Get()) sound->PlaySound(false, false);
    if (engine::GameObject* fade = FadeObj.Get()) fade->SetActive(true);
    for (const engine::Ref<engine::GameObject>& hidden : HidedObjects)
        if (engine::GameObject* o = hidden.Get()) o->SetActive(false);
}

void Window::HideWindow() {
    engine::Animator* anim = Anim.Get();
    // The flag is cleared while the animator's object is still active; the object goes off only
    // further down.
    if (anim) anim->SetBool(kShowParameter, false);
    if (SoundManager* sound = SoundHide.Get()) sound->PlaySound(kHideVolume, kKeepObject, kHidePitch);
    if (engine::GameObject* fade = FadeObj.Get()) fade->SetActive(false);
    if (anim) anim->gameObject().SetActive(false);
    // No earlier state is recorded: a listed object that was already inactive before ShowWindow
    // becomes active here too.
    for (const engine::Ref<engine::GameObject>& hidden : HidedObjects)
        if (engine::GameObject* o = hidden.Get()) o->SetActive(true);
}

void Window::SetDragonPreview(int, const std::string&) {}
