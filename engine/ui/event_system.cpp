/*
 * Turns the state of one pointer into handler calls on UI objects. Process finds the object under
 * the pointer, then runs Press, Drag and Release in that order, so a press and release within one
 * frame can still make a click. The pressed and dragged objects are kept between steps as object
 * references and looked up again, because handlers may destroy them; data_ is the record handed to
 * the handlers.
 */
#include "engine/ui/event_system.hpp"

#include "engine/core/game_object.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Engine {
namespace {

// Handlers are interfaces unrelated to Component, hence the dynamic_cast. Inactive components are
// passed over, so an object whose handlers are all disabled lets an ancestor take the event. The
// list is complete before any handler is called, so adding components from a handler does not
// disturb the loop.
template <class H>
std::vector<H*> HandlersOn(GameObject& object) {
    std::vector<H*> found;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(&c)) found.push_back(h);
    }
    return found;
}

template <class H>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent()) {
        if (!HandlersOn<H>(*o).empty()) return o;
    }
    return nullptr;
}

template <class H, class Call>
void Execute(GameObject* target, Call&& call) {
    if (!target) return;
    for (H* handler : HandlersOn<H>(*target)) call(*handler);
}

// One of the three interfaces is enough, so begin, drag and end all go to the same object even if
// it implements just one of them.
bool HasAnyDragHandler(GameObject& o) {
    return !HandlersOn<BeginDragHandler>(o).empty() || !HandlersOn<DragHandler>(o).empty() ||
           !HandlersOn<EndDragHandler>(o).empty();
}

GameObject* FindDragHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent())
        if (HasAnyDragHandler(*o)) return o;
    return nullptr;
}

}  // namespace

// Clearing lastPress_ makes the next press count as a first click. lastPosition_ stays, so the
// next delta is still measured from the last pointer position.
void EventSystem::Reset() {
    data_ = {};
    press_ = {};
    drag_ = {};
    lastPress_ = {};
}

void EventSystem::Process() {
    if (!enabled_) return;
    ui_.Refresh();
    Vector2 position = input_.PointerPosition();
    data_.delta = position - lastPosition_;
    lastPosition_ = position;
    data_.position = position;
    GameObject* hit = ui_.RaycastTop(position);
    data_.pointerCurrent = hit;

    if (input_.PointerPressedThisFrame()) Press(hit);
    if (input_.IsPointerDown() || input_.PointerReleasedThisFrame()) Drag();
    // The raycast is repeated because press and drag handlers may have moved, hidden or created
    // elements since the first one.
    if (input_.PointerReleasedThisFrame()) Release(ui_.RaycastTop(position));
}

void EventSystem::Press(GameObject* hit) {
    data_.pressPosition = data_.position;
    data_.eligibleForClick = true;
    data_.dragging = false;
    // The jump to the press point is not drag motion.
    data_.delta = {};

    GameObject* pressed = FindHandler<PointerDownHandler>(hit);
    // A down handler anywhere up the chain is preferred to a click handler. The field is filled
    // before the calls so that the handlers can read it.
    data_.pointerPress = pressed ? pressed : FindHandler<PointerClickHandler>(hit);
    Execute<PointerDownHandler>(pressed, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });
    if (!data_.pointerPress) data_.pointerPress = FindHandler<PointerClickHandler>(hit);

    double now = input_.Time();
    GameObject* previous = lastPress_.Get();
    // The time runs from the previous press, so quick presses keep counting: at 0.3 seconds,
    // presses at 1.0, 1.2 and 1.4 count 1, 2, 3, and one at 2.0 starts again at 1.
    if (data_.pointerPress && data_.pointerPress == previous &&
        now - data_.clickTime < doubleClickTime_) {
        ++data_.clickCount;
    } else {
        data_.clickCount = 1;
    }
    data_.clickTime = now;
    press_ = data_.pointerPress ? data_.pointerPress->Ref() : ObjectRef<GameObject>{};
    // Release empties press_, so this second reference is what the next press compares with.
    lastPress_ = press_;

    GameObject* dragTarget = FindDragHandler(hit);
    drag_ = dragTarget ? dragTarget->Ref() : ObjectRef<GameObject>{};
    data_.pointerDrag = dragTarget;
}

void EventSystem::Drag() {
    GameObject* dragTarget = drag_.Get();
    data_.pointerDrag = dragTarget;
    data_.pointerPress = press_.Get();
    if (!dragTarget) return;
    if (!data_.dragging) {
        // The distance is taken from the press point, not from the last frame: with a threshold of
        // 10, a 9-pixel move starts nothing and a 10-pixel move starts the drag.
        if (Vector2::Distance(data_.position, data_.pressPosition) < dragThreshold_) return;
        data_.dragging = true;
        Execute<BeginDragHandler>(dragTarget, [&](BeginDragHandler& h) { h.OnBeginDrag(data_); });
        // A drag taken over by another object ends the press of the pressed one: no click.
        if (data_.pointerPress && data_.pointerPress != dragTarget) {
            Execute<PointerUpHandler>(data_.pointerPress,
                                      [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.eligibleForClick = false;
            data_.pointerPress = nullptr;
            // With the press forgotten, Release does not send a second pointer-up.
            press_ = {};
        }
        // The frame that begins a drag sends no OnDrag; that waits for the next movement.
        return;
    }
    if (data_.delta.x != 0 || data_.delta.y != 0) {
        Execute<DragHandler>(dragTarget, [&](DragHandler& h) { h.OnDrag(data_); });
    }
}

void EventSystem::Release(GameObject* hit) {
    data_.pointerCurrent = hit;
    GameObject* pressed = press_.Get();
    data_.pointerPress = pressed;
    // The up goes to the pressed object wherever the pointer is now, so its pressed state can end
    // outside it.
    Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* clickTarget = FindHandler<PointerClickHandler>(hit);
    if (pressed && pressed == clickTarget && data_.eligibleForClick) {
        Execute<PointerClickHandler>(pressed,
                                     [&](PointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    GameObject* dragTarget = drag_.Get();
    if (dragTarget && data_.dragging) {
        GameObject* dropTarget = FindHandler<DropHandler>(hit);
        Execute<DropHandler>(dropTarget, [&](DropHandler& h) { h.OnDrop(data_); });
        // Looked up again because a drop handler may have destroyed the dragged object.
        dragTarget = drag_.Get();
        Execute<EndDragHandler>(dragTarget, [&](EndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    press_ = {};
    drag_ = {};
}

}  // namespace Velmora::Engine
