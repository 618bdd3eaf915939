/*
 * Turns the pointer queue into per-frame state and passes it to the press and position actions.
 * BeginFrame comes first in a frame and DispatchPerformed later, since the next BeginFrame
 * discards an undelivered tap.
 */
#include "engine/input/input_system.hpp"

namespace Velmora::Engine {

InputSystem& InputSystem::Main() {
    static InputSystem system;
    return system;
}

void InputSystem::Enqueue(PointerEvent event) {
    queue_.push_back(event);
}

void InputSystem::BeginFrame(double unscaledTime) {
    time_ = unscaledTime;
    ++frame_;
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    tapPending_ = false;
    bool transitioned = false;
    while (!queue_.empty()) {
        PointerEvent event = queue_.front();
        if (event.kind == PointerEvent::Kind::WaitFrame) {
            queue_.pop_front();
            break;
        }
        bool isTransition = (event.kind == PointerEvent::Kind::Down && !down_) ||
                            (event.kind == PointerEvent::Kind::Up && down_);
        // The event stays queued: after Down, Move, Up, the first frame applies Down and Move, and
        // the next applies Up.
        if (isTransition && transitioned) break;  // the rest waits for the next frame
        queue_.pop_front();
        pointer_ = event.position;
        if (!isTransition) continue;  // moves, a second down, a stray up: position only
        transitioned = true;
        if (event.kind == PointerEvent::Kind::Down) {
            down_ = true;
            pressedThisFrame_ = true;
            pressStart_ = time_;
        } else {
            down_ = false;
            releasedThisFrame_ = true;
            // Durations use frame times: with a limit of 0.2, a press at 1.0 released at 1.15 is a
            // tap, at 1.3 not.
            tapPending_ = time_ - pressStart_ <= press_.MaxTapDuration();
        }
    }
    press_.SetFrameState(down_, pressedThisFrame_, releasedThisFrame_);
    position_.SetPosition(pointer_);
}

void InputSystem::DispatchPerformed() {
    if (!tapPending_) return;
    tapPending_ = false;
    press_.NotifyPerformed();
}

void InputSystem::Reset() {
    queue_.clear();
    // The last position, the time and the frame count are kept.
    down_ = pressedThisFrame_ = releasedThisFrame_ = tapPending_ = false;
    press_.SetFrameState(false, false, false);
}

}  // namespace Velmora::Engine
