/*
 * Translates SDL events into the engine's two queues: pointer events go to the input system, text
 * and editing keys to the shared text input. Mouse and finger positions arrive in different units,
 * so each has its own conversion to screen pixels, and SyncWithWindow must run again after a
 * resize to keep both right.
 */
#include "engine/input/sdl_input_source.hpp"

#include <SDL.h>

#include "engine/input/text_input.hpp"

namespace Velmora::Engine {

void SdlInputSource::SyncWithWindow(SDL_Window* window, Vector2 framePixels) {
    if (!window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // A window 400 wide with a frame 800 wide gives a scale of 2, so mouse x = 100 becomes 200. A
    // zero-sized window keeps the previous scale and avoids a division by zero.
    if (w > 0 && h > 0) scale_ = {framePixels.x / w, framePixels.y / h};
    screenSize_ = framePixels;
}

bool SdlInputSource::Handle(const SDL_Event& event) {
    auto mouse = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * scale_.x, static_cast<float>(y) * scale_.y};
    };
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
            // -1 means no finger is tracked; while one is, further fingers are ignored.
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
            // Frees the slot for the next touch. A second finger still resting on the screen is
            // not adopted; it must lift and touch again.
            finger_ = -1;
            system_.Enqueue({PointerEvent::Kind::Up, touch(event.tfinger.x, event.tfinger.y)});
            return true;
        case SDL_TEXTINPUT:
            TextInput::Main().Enqueue({TextEvent::Kind::Insert, event.text.text});
            return true;
        case SDL_KEYDOWN:
            // SDL repeats key-down events while a key is held, so holding backspace queues one
            // deletion per repeat.
            if (event.key.keysym.sym == SDLK_BACKSPACE) {
                TextInput::Main().Enqueue({TextEvent::Kind::Backspace, {}});
                return true;
            }
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                TextInput::Main().Enqueue({TextEvent::Kind::Submit, {}});
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace Velmora::Engine
