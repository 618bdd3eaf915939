/*
 * Stores the press state and runs the tap handlers in registration order, finding each by id just
 * before its call.
 */
#include "engine/input/press_action.hpp"

#include <algorithm>

namespace Velmora::Engine {

int PressAction::AddPerformed(Handler handler) {
    int id = nextId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

void PressAction::RemovePerformed(int id) {
    std::erase_if(handlers_, [id](const Registration& r) { return r.id == id; });
}

void PressAction::SetFrameState(bool pressed, bool pressedThisFrame, bool releasedThisFrame) {
    // Stored even while disabled; the getters apply the enable flag, so enabling during a hold
    // reads as pressed at once.
    pressed_ = pressed;
    pressedThisFrame_ = pressedThisFrame;
    releasedThisFrame_ = releasedThisFrame;
}

void PressAction::NotifyPerformed() {
    if (!enabled_) return;
    // A handler may unregister itself or others; run over a copy of the ids.
    std::vector<int> ids;
    for (const Registration& r : handlers_) ids.push_back(r.id);
    for (int id : ids) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [id](const Registration& r) { return r.id == id; });
        if (it != handlers_.end()) {
            // The copy keeps the callable alive if it unregisters itself during the call.
            Handler handler = it->handler;
            handler();
        }
    }
}

}  // namespace Velmora::Engine
