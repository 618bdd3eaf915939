#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/input/pointer_event.hpp"
#include "engine/input/position_action.hpp"
#include "engine/input/press_action.hpp"

namespace Velmora::Engine {

// The one pointer the game reads (mouse, first finger or the injector). Sources queue raw
// events; BeginFrame applies them at the start of each frame, never a press and its release in
// the same frame, so every press is seen held for at least one frame's update.
class InputSystem {
  public:
    // Pointer positions are kept on a grid of this many steps per pixel, so a frame's
    // pointer is a whole number a match record holds exactly.
    static constexpr float kPositionSteps = 8.0f;

    // What one frame applied: the pointer and its transitions, as the game reads them.
    struct FrameState {
        bool down = false;
        bool pressed = false;
        bool released = false;
        bool tap = false;  // a release ending a tap: "performed" is notified this frame
        Vector2 pointer;
    };

    static InputSystem& Main();

    PressAction& Press() { return press_; }
    PositionAction& Position() { return position_; }

    void Enqueue(PointerEvent event);
    bool HasPending() const { return !queue_.empty(); }

    // Platform-events phase: applies this frame's share of the queue and sets the flags.
    void BeginFrame(double unscaledTime);
    // UI-dispatch phase, after the UI events: tap "performed" notifications.
    void DispatchPerformed();

    // Pointer state regardless of the actions' enable flags (the UI event system reads these).
    bool IsPointerDown() const { return down_; }
    bool PointerPressedThisFrame() const { return pressedThisFrame_; }
    bool PointerReleasedThisFrame() const { return releasedThisFrame_; }
    Vector2 PointerPosition() const { return pointer_; }
    double Time() const { return time_; }
    std::uint64_t Frame() const { return frame_; }
    FrameState CurrentFrame() const {
        return {down_, pressedThisFrame_, releasedThisFrame_, tapPending_, pointer_};
    }

    // While set, each frame's state comes from the source instead of the queue (a match
    // re-played from its record); an empty function goes back to the queue.
    void SetFrameSource(std::function<FrameState()> source) { source_ = std::move(source); }

    // Forgets the queue and the pointer (tests, scene resets). Actions keep their handlers.
    void Reset();

  private:
    PressAction press_;
    PositionAction position_;
    void Apply(const FrameState& state);

    std::deque<PointerEvent> queue_;
    std::function<FrameState()> source_;
    bool down_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool tapPending_ = false;
    Vector2 pointer_;
    double pressStart_ = 0.0;
    double time_ = 0.0;
    std::uint64_t frame_ = 0;
};

}  // namespace Velmora::Engine
