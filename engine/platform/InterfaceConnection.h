#pragma once
// Connects the interface and the input to the application's window: every SDL event feeds the
// input, the interface starts drawing when the window opens and lets go of GL before it closes,
// and going to the background cancels touches and releases keys.

namespace engine {

class Application;
class Runtime;

void ConnectInterface(Application& app, Runtime& runtime);

}  // namespace engine
