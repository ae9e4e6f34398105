#pragma once
// Keeps the run's virtual cameras with exactly one of them enabled: the first of the list when
// the director is created, afterwards the one switched to by the name of its scene object.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"

class CamerasDirector : public engine::Component {
public:
    // The run's virtual cameras (authored); the first is the camera of the run's start.
    std::vector<engine::Ref<engine::VirtualCamera>> VirtualCams;

    // Disables every camera, then enables the first one and makes it the active camera.
    void OnCreate() override;

    // Disables every camera of the list.
    void DisableAllCameras();

    // Switches to the first camera whose scene object is named camName (exact, case-sensitive)
    // and, if target is given, makes it that camera's look-at target. The active camera's own
    // name changes nothing (the target is not set either). A name that matches no camera is
    // reported with a warning and the active camera stays enabled.
    void SetCamActive(std::string_view camName, engine::Transform* target = nullptr);

    // The enabled camera; null before the creation call or with an empty list.
    engine::VirtualCamera* ActiveCamera() const { return _activeCam.Get(); }

private:
    engine::Ref<engine::VirtualCamera> _activeCam;
};
