#pragma once

#include "engine/input/input_system.hpp"

union SDL_Event;
struct SDL_Window;

namespace Velmora::Engine {

// Turns SDL mouse (left button) and touch (first finger) events into pointer events, and text
// input, input-method composition and the editing keys into text events; making one installs
// the SDL clipboard and text input for the process. Touch also produces synthetic mouse events;
// those are skipped so a finger counts once.
class SdlInputSource {
  public:
    explicit SdlInputSource(InputSystem& system = InputSystem::Main());

    // Window coordinates times scale give screen pixels (high-density displays).
    void SetScale(Vector2 windowToScreen) { scale_ = windowToScreen; }
    // Finger positions arrive normalised; they are multiplied by this size.
    void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }

    // Reads the window's size against the frame's pixel size (high-density displays, resizes).
    void SyncWithWindow(SDL_Window* window, Vector2 framePixels);

    // True when the event was a pointer event (and was queued).
    bool Handle(const SDL_Event& event);

  private:
    InputSystem& system_;
    Vector2 scale_{1.0f, 1.0f};
    Vector2 screenSize_{1080.0f, 1920.0f};
    long long finger_ = -1;
};

}  // namespace Velmora::Engine
