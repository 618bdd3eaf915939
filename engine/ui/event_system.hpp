#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace Velmora::Engine {

class InputSystem;
class UiSystem;

// Delivers the pointer of the input system to the UI: down, up, click (with a click count:
// presses on the same object within the double-click time count up), begin drag (once the
// pointer moved past the drag threshold), drag, and on release the order up, click, drop,
// end drag. Targets are the top-most hit and its nearest handling ancestor.
class EventSystem {
  public:
    EventSystem(UiSystem& ui, InputSystem& input) : ui_(ui), input_(input) {}

    // Runs once a frame in the UI-dispatch phase.
    void Process();

    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    double DoubleClickTime() const { return doubleClickTime_; }
    void SetDoubleClickTime(double seconds) { doubleClickTime_ = seconds; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    const PointerEventData& Pointer() const { return data_; }
    // Forgets the pointer's press and drag (tests, scene changes).
    void Reset();

  private:
    void Press(GameObject* hit);
    void Release(GameObject* hit);
    void Drag();

    UiSystem& ui_;
    InputSystem& input_;
    PointerEventData data_;
    ObjectRef<GameObject> press_;
    ObjectRef<GameObject> drag_;
    ObjectRef<GameObject> lastPress_;
    Vector2 lastPosition_;
    float dragThreshold_ = 10.0f;
    double doubleClickTime_ = 0.3;
    bool enabled_ = true;
};

}  // namespace Velmora::Engine
