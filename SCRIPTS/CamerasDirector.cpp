/*
 * Switches the view by enabling one virtual camera and disabling the one before it. Creation turns
 * the whole list off and picks a start camera; later switches touch only the old and the new one,
 * relying on _activeCam to name the one enabled.
 */
#include "CamerasDirector.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void CamerasDirector::OnCreate() {
    DisableAllCameras();
    // Empty references are skipped, so the start camera is the first entry that still resolves,
    // not necessarily entry 0.
    for (const engine::Ref<engine::VirtualCamera>& cam : VirtualCams) {
        if (engine::VirtualCamera* first = cam.Get()) {
            _activeCam = first;
            break;
        }
    }
    if (engine::VirtualCamera* active = _activeCam.Get())
        active->SetEnabled(true);
    else
        GetEngine().GetLog().Warning("CamerasDirector: no virtual cameras to enable");
}

void CamerasDirector::DisableAllCameras() {
    for (const engine::Ref<engine::VirtualCamera>& cam : VirtualCams)
        if (engine::VirtualCamera* c = cam.Get()) c->SetEnabled(false);
}

void CamerasDirector::SetCamActive(std::string_view camName, engine::Transform* target) {
    engine::VirtualCamera* active = _activeCam.Get();
    if (active && active->gameObject().GetName() == camName) return;

    engine::VirtualCamera* next = nullptr;
    for (const engine::Ref<engine::VirtualCamera>& cam : VirtualCams) {
        engine::VirtualCamera* c = cam.Get();
        if (c && c->gameObject().GetName() == camName) {
            next = c;
            break;
        }
    }
    // Switching to a camera that is not there would leave no camera at all (a black view).
    if (!next) {
        GetEngine().GetLog().Warning("CamerasDirector: no virtual camera named '" + std::string(camName) +
                                     "'; the active camera stays");
        return;
    }

    // The old camera is turned off only now that a replacement is known. Without a target, the new
    // camera keeps the look-at it had.
    if (active) active->SetEnabled(false);
    _activeCam = next;
    next->SetEnabled(true);
    if (target) next->SetLookAt(target);
}
