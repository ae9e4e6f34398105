/*
 * Wires application events to the engine's input and interface. The listeners hold the engine by
 * reference, so it must outlive their last call.
 */
#include "engine/ui/InterfaceConnection.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSdl.h"
#include "engine/platform/Application.h"
#include "engine/ui/InterfaceSystem.h"

namespace engine {

void ConnectInterface(Application& app, Engine& engine) {
    Interface(engine);  // routing and the input hook, window or not
    app.AddEventListener([&engine](const void* event) { FeedSdlEvent(engine.GetInput(), event); });
    app.AddWindowListener(
        [&engine](void* window, void* context) { Interface(engine).AttachToWindow(window, context); });
    app.AddCloseListener([&engine] {
        // Looking the system up again at close allows for it being gone by then.
        if (InterfaceSystem* ui = engine.Find<InterfaceSystem>()) ui->DetachFromWindow();
    });
    app.AddFocusListener([&engine](bool paused) {
        // Releases made while unfocused may never arrive, which would leave keys and touches held.
        if (!paused) return;
        engine.GetInput().CancelAllTouches();
        engine.GetInput().ReleaseAllKeys();
    });
}

}  // namespace engine
