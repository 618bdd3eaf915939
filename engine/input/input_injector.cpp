/*
 * Turns gestures into queued events: pointer calls go to the InputSystem held by reference, text
 * and keys to the global TextInput. Gestures are built from Press, Move, WaitFrame and Release,
 * and last_ carries the latest position into events that take none.
 */
#include "engine/input/input_injector.hpp"

#include <algorithm>

#include "engine/input/clipboard.hpp"
#include "engine/render/camera.hpp"

namespace Velmora::Engine {

void InputInjector::Press(Vector2 screen) {
    last_ = screen;
    system_.Enqueue({PointerEvent::Kind::Down, screen});
}

void InputInjector::Move(Vector2 screen) {
    last_ = screen;
    system_.Enqueue({PointerEvent::Kind::Move, screen});
}

void InputInjector::Release() {
    system_.Enqueue({PointerEvent::Kind::Up, last_});
}

void InputInjector::WaitFrame() {
    system_.Enqueue({PointerEvent::Kind::WaitFrame, last_});
}

void InputInjector::Tap(Vector2 screen) {
    Press(screen);
    Release();
}

void InputInjector::Swipe(Vector2 from, Vector2 to, int frames) {
    // At least one step keeps the division below defined and ensures a move to the end point.
    frames = std::max(1, frames);
    Press(from);
    for (int i = 1; i <= frames; ++i) {
        WaitFrame();
        // With 4 frames the moves land at 0.25, 0.5, 0.75 and 1 of the way, so Release lifts at
        // the end point.
        Move(Vector2::Lerp(from, to, static_cast<float>(i) / frames));
    }
    // Without this wait the release would apply in the same frame as the last move.
    WaitFrame();
    Release();
}

void InputInjector::TypeText(const std::string& text) {
    TextInput::Main().Enqueue(TextEvent::Typed(text));
}

void InputInjector::PressBackspace() {
    PressKey(TextKey::Backspace);
}

void InputInjector::Submit() {
    PressKey(TextKey::Enter);
}

void InputInjector::PressKey(TextKey key, unsigned modifiers) {
    TextInput::Main().Enqueue(TextEvent::Pressed(key, modifiers));
}

void InputInjector::Compose(const std::string& text, int cursor) {
    TextInput::Main().Enqueue(TextEvent::Composing(text, cursor));
}

void InputInjector::Paste(const std::string& text) {
    // The clipboard changes at once but the key is queued, so the text must stay there until the
    // key applies.
    Clipboard::Current().SetText(text);
    PressKey(TextKey::V, kCtrlModifier);
}

void InputInjector::TapWorld(const Camera& camera, Vector3 world) {
    Tap(camera.WorldToScreen(world).XY());
}

void InputInjector::SwipeWorld(const Camera& camera, Vector3 from, Vector3 to, int frames) {
    Swipe(camera.WorldToScreen(from).XY(), camera.WorldToScreen(to).XY(), frames);
}

}  // namespace Velmora::Engine
