#pragma once

#include <string>

#include "engine/input/input_system.hpp"
#include "engine/input/text_input.hpp"

namespace Velmora::Engine {

class Camera;

// Simulated touches for tests and auto-play, through the same queue as real input. Calls only
// queue events; they take effect over the next frames (a tap is down one frame, up the next).
class InputInjector {
  public:
    explicit InputInjector(InputSystem& system = InputSystem::Main()) : system_(system) {}

    void Press(Vector2 screen);
    void Move(Vector2 screen);
    void Release();
    // Lets one frame pass before the next queued event applies.
    void WaitFrame();

    void Tap(Vector2 screen);
    // A press at from, moves over the given number of frames, then a release at to.
    void Swipe(Vector2 from, Vector2 to, int frames = 6);
    // The same gestures at world points seen through the camera.
    void TapWorld(const Camera& camera, Vector3 world);
    void SwipeWorld(const Camera& camera, Vector3 from, Vector3 to, int frames = 6);

    // Keyboard text for the focused input field, applied at the next frame.
    void TypeText(const std::string& text);
    void PressBackspace();
    // Enter.
    void Submit();
    // An editing key with TextModifier bits (Ctrl+V pastes the current clipboard).
    void PressKey(TextKey key, unsigned modifiers = kNoModifier);
    // The input method's uncommitted text; an empty text ends the composition.
    void Compose(const std::string& text, int cursor);
    // Puts the text on the clipboard and presses Ctrl+V.
    void Paste(const std::string& text);

    // Nothing left to apply and the pointer is up.
    bool IsIdle() const { return !system_.HasPending() && !system_.IsPointerDown(); }

  private:
    InputSystem& system_;
    Vector2 last_;
};

}  // namespace Velmora::Engine
