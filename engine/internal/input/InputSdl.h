#pragma once
// Turns platform (SDL2) events into input. The application calls FeedSdlEvent for every event
// it pumps, before it steps the engine.

#ifndef VELMARSH_ENGINE_INTERNAL
#error "an engine-internal header: only the engine and its own tests include it"
#endif

namespace engine {

class Input;

// sdlEvent points at an SDL_Event. Touch-screen fingers (normalised, y down) become touches in
// pixels with y up; the left mouse button is one touch; the mouse events SDL makes up from
// touches, and the touches it makes up from the mouse, are ignored so nothing counts twice.
// WASD, the arrows, Space and Escape are keys. Losing the window's focus cancels every touch and
// releases every key. Null does nothing.
void FeedSdlEvent(Input& input, const void* sdlEvent);

}  // namespace engine
