/*
 * Routes SDL events to two queues: pointer changes go to the InputSystem passed at construction,
 * text and editing keys to TextInput::Main(). Handle is the way in; it converts each position to
 * screen pixels with the scale and size that SyncWithWindow stores, so a sync after a resize must
 * come before the next event is handled. Between calls it remembers which finger is tracked.
 */
#include "engine/input/sdl_input_source.hpp"

#include <SDL.h>

#include <optional>

#include "engine/input/sdl_text_services.hpp"
#include "engine/input/text_input.hpp"

namespace Velmora::Engine {
namespace {

std::optional<TextKey> EditingKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return TextKey::Left;
        case SDLK_RIGHT:
            return TextKey::Right;
        case SDLK_HOME:
            return TextKey::Home;
        case SDLK_END:
            return TextKey::End;
        case SDLK_BACKSPACE:
            return TextKey::Backspace;
        case SDLK_DELETE:
            return TextKey::Delete;
        case SDLK_TAB:
            return TextKey::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return TextKey::Enter;
        case SDLK_ESCAPE:
            return TextKey::Escape;
        case SDLK_a:
            return TextKey::A;
        case SDLK_c:
            return TextKey::C;
        case SDLK_x:
            return TextKey::X;
        case SDLK_v:
            return TextKey::V;
        default:
            return std::nullopt;
    }
}

// Letters are editing keys only with Ctrl (select all, copy, cut, paste); typed letters
// arrive as text events.
bool HandleKey(SDL_Keycode sym, Uint16 mod) {
    std::optional<TextKey> key = EditingKey(sym);
    if (!key) return false;
    // The GUI key (Command on a Mac) counts as Ctrl, so the same shortcuts work with either.
    unsigned modifiers = ((mod & KMOD_SHIFT) ? kShiftModifier : 0u) |
                         ((mod & (KMOD_CTRL | KMOD_GUI)) ? kCtrlModifier : 0u);
    bool letter =
        *key == TextKey::A || *key == TextKey::C || *key == TextKey::X || *key == TextKey::V;
    // Shift alone is not enough: Shift+A stops here, while Ctrl+Shift+A is queued with modifiers 1
    // | 2 = 3.
    if (letter && !(modifiers & kCtrlModifier)) return false;
    TextInput::Main().Enqueue(TextEvent::Pressed(*key, modifiers));
    return true;
}

}  // namespace

SdlInputSource::SdlInputSource(InputSystem& system) : system_(system) {
    InstallSdlTextServices();
}

void SdlInputSource::SyncWithWindow(SDL_Window* window, Vector2 framePixels) {
    if (!window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // A window reported with no size keeps the last scale, which also avoids dividing by zero. A
    // 540x960 window with a 1080x1920 frame gives a scale of 2, so a click at x = 100 lands on
    // pixel 200.
    if (w > 0 && h > 0) scale_ = {framePixels.x / w, framePixels.y / h};
    screenSize_ = framePixels;
}

// True means the event was queued, as pointer or text input; false means it was ignored here.
bool SdlInputSource::Handle(const SDL_Event& event) {
    auto mouse = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * scale_.x, static_cast<float>(y) * scale_.y};
    };
    // SDL gives finger positions as fractions of the window, so 0.5 across a 1080-pixel screen
    // becomes 540.
    auto touch = [&](float x, float y) { return Vector2{x * screenSize_.x, y * screenSize_.y}; };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            system_.Enqueue({event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down
                                                               : PointerEvent::Kind::Up,
                             mouse(event.button.x, event.button.y)});
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            system_.Enqueue({PointerEvent::Kind::Move, mouse(event.motion.x, event.motion.y)});
            return true;
        case SDL_FINGERDOWN:
            // -1 means no finger is tracked. While one is, further fingers are ignored, so their
            // downs cannot interrupt the press in progress.
            if (finger_ != -1) return false;
            finger_ = static_cast<long long>(event.tfinger.fingerId);
            system_.Enqueue({PointerEvent::Kind::Down, touch(event.tfinger.x, event.tfinger.y)});
            return true;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(event.tfinger.fingerId) != finger_) return false;
            system_.Enqueue({PointerEvent::Kind::Move, touch(event.tfinger.x, event.tfinger.y)});
            return true;
        case SDL_FINGERUP:
            if (static_cast<long long>(event.tfinger.fingerId) != finger_) return false;
            // Frees the slot for the next finger down. A second finger already resting on the
            // screen does not take over, because its motion and up events do not match -1.
            finger_ = -1;
            system_.Enqueue({PointerEvent::Kind::Up, touch(event.tfinger.x, event.tfinger.y)});
            return true;
        case SDL_TEXTINPUT:
            TextInput::Main().Enqueue(TextEvent::Typed(event.text.text));
            return true;
        case SDL_TEXTEDITING:
            TextInput::Main().Enqueue(TextEvent::Composing(event.edit.text, event.edit.start));
            return true;
        case SDL_KEYDOWN:
            return HandleKey(event.key.keysym.sym, event.key.keysym.mod);
        default:
            return false;
    }
}

}  // namespace Velmora::Engine
