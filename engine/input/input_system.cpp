/*
 * Reduces queued pointer events, or a source's ready-made state, to one pointer state per frame.
 * BeginFrame applies at most one press or release and hands the result to press_ and position_.
 * DispatchPerformed then announces a tap found in that frame; one not dispatched before the next
 * BeginFrame is dropped.
 */
#include "engine/input/input_system.hpp"

#include <cmath>

namespace Velmora::Engine {
namespace {

Vector2 OnGrid(Vector2 position) {
    // Rounds to the nearest 1/steps: with 4 steps, 10.3 would become 10.25.
    const float steps = InputSystem::kPositionSteps;
    return {std::round(position.x * steps) / steps, std::round(position.y * steps) / steps};
}

}  // namespace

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
    // A source takes over completely: queued events stay in the queue unread.
    if (source_) {
        Apply(source_());
        return;
    }
    bool transitioned = false;
    while (!queue_.empty()) {
        PointerEvent event = queue_.front();
        if (event.kind == PointerEvent::Kind::WaitFrame) {
            queue_.pop_front();
            break;
        }
        bool isTransition = (event.kind == PointerEvent::Kind::Down && !down_) ||
                            (event.kind == PointerEvent::Kind::Up && down_);
        // Leaves before the pop, so the event stays at the front: a Down and Up queued together
        // give one frame down, then one up.
        if (isTransition && transitioned) break;  // the rest waits for the next frame
        queue_.pop_front();
        pointer_ = OnGrid(event.position);
        if (!isTransition) continue;  // moves, a second down, a stray up: position only
        transitioned = true;
        if (event.kind == PointerEvent::Kind::Down) {
            down_ = true;
            pressedThisFrame_ = true;
            pressStart_ = time_;
        } else {
            down_ = false;
            releasedThisFrame_ = true;
            // Measured between the frames that applied the press and the release, not from when
            // they were queued; the limit itself still counts.
            tapPending_ = time_ - pressStart_ <= press_.MaxTapDuration();
        }
    }
    press_.SetFrameState(down_, pressedThisFrame_, releasedThisFrame_);
    position_.SetPosition(pointer_);
}

void InputSystem::Apply(const FrameState& state) {
    down_ = state.down;
    pressedThisFrame_ = state.pressed;
    releasedThisFrame_ = state.released;
    tapPending_ = state.tap;
    pointer_ = state.pointer;
    press_.SetFrameState(down_, pressedThisFrame_, releasedThisFrame_);
    position_.SetPosition(pointer_);
}

void InputSystem::DispatchPerformed() {
    if (!tapPending_) return;
    // Cleared first, so a repeated call, even from a handler, does not announce the same tap
    // twice.
    tapPending_ = false;
    press_.NotifyPerformed();
}

void InputSystem::Reset() {
    queue_.clear();
    // A held pointer is dropped without reporting a release; pointer_ and the source keep their
    // values.
    down_ = pressedThisFrame_ = releasedThisFrame_ = tapPending_ = false;
    press_.SetFrameState(false, false, false);
}

}  // namespace Velmora::Engine
