/*
 * Registers four listeners that pass the application's events, window and pauses on to the
 * runtime's input and interface. They hold references, so both must live as long as the
 * application can call them.
 */
#include "engine/platform/InterfaceConnection.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/InterfaceSystem.h"
#include "input/InputSdl.h"

namespace engine {

void ConnectInterface(Application& app, Runtime& runtime) {
    Input& input = runtime.GetInput();
    InterfaceSystem& ui = runtime.GetInterface();
    app.AddEventListener([&input](const void* event) { FeedSdlEvent(input, event); });
    app.AddWindowListener([&ui](void* window, void* context) { ui.AttachToWindow(window, context); });
    app.AddCloseListener([&ui] { ui.DetachFromWindow(); });
    app.AddFocusListener([&input](bool paused) {
        if (!paused) return;
        // A release that happens in the background may not arrive, which would leave the key or
        // touch held.
        input.CancelAllTouches();
        input.ReleaseAllKeys();
    });
}

}  // namespace engine
