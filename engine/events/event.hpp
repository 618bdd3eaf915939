#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <vector>

#include "engine/events/event_channel.hpp"
#include "engine/events/event_handler.hpp"
#include "engine/events/event_param.hpp"

namespace Velmora::Engine {

// A channel with zero, one or two payloads. Handlers run in subscription order.
//
// The handler list is never changed in place: Subscribe and Unsubscribe build a
// new list and swap it in, and Invoke holds on to the list it started with. So a
// handler that subscribes or unsubscribes during a raise changes the next raise
// only, and a raise finishes safely even if its channel is replaced meanwhile.
// Main thread only: nothing here is locked.
template <class... Args>
class Event final : public EventChannel {
    static_assert(sizeof...(Args) <= 2, "a channel carries at most two payloads");

  public:
    using Handler = EventHandler<Args...>;

    Event() : EventChannel(Tag()) {}

    static ShapeTag Tag() { return &kShape; }

    // Appends; a handler subscribed twice is called twice per raise.
    void Subscribe(const Handler& handler) {
        auto next = std::make_shared<List>();
        if (_event) {
            next->reserve(_event->size() + 1);
            *next = *_event;
        }
        next->push_back(handler);
        _event = std::move(next);
    }

    template <class Object, class Method>
    requires std::constructible_from<Handler, Object*, Method>
    void Subscribe(Object* object, Method method) { Subscribe(Handler(object, method)); }

    // Removes the last subscription equal to handler; an unknown handler changes nothing.
    void Unsubscribe(const Handler& handler) {
        if (!_event) return;
        auto found = std::find(_event->rbegin(), _event->rend(), handler);
        if (found == _event->rend()) return;
        if (_event->size() == 1) {
            _event.reset();
            return;
        }
        auto next = std::make_shared<List>(*_event);
        next->erase(next->begin() + (std::distance(found, _event->rend()) - 1));
        _event = std::move(next);
    }

    template <class Object, class Method>
    requires std::constructible_from<Handler, Object*, Method>
    void Unsubscribe(Object* object, Method method) { Unsubscribe(Handler(object, method)); }

    // Calls every handler subscribed when the raise starts. An exception from a
    // handler leaves Invoke at once: later handlers are not called for this raise.
    void Invoke(EventParam<Args>... values) const {
        const std::shared_ptr<const List> handlers = _event;
        if (!handlers) return;
        for (const Handler& handler : *handlers) handler(values...);
    }

    std::size_t SubscriberCount() const override { return _event ? _event->size() : 0; }

  private:
    using List = std::vector<Handler>;

    static constexpr char kShape = 0;

    // Empty list is held as null, so raising an unheard channel costs no allocation.
    std::shared_ptr<const List> _event;
};

}  // namespace Velmora::Engine
