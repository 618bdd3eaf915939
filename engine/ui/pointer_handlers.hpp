#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Engine {

class GameObject;

// One pointer as the event system reports it. Positions are in screen pixels.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;  // since the previous frame
    int clickCount = 0;
    double clickTime = 0.0;  // unscaled seconds of the last press
    bool dragging = false;
    bool eligibleForClick = false;
    GameObject* pointerPress = nullptr;    // what received the press
    GameObject* pointerDrag = nullptr;     // what receives the drag
    GameObject* pointerCurrent = nullptr;  // the top-most hit under the pointer now
};

// Interfaces a Component implements to receive pointer events. The event system delivers each
// to the nearest object, from the hit upwards, that has an enabled component implementing it.
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class DropHandler {
  public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

}  // namespace Velmora::Engine
