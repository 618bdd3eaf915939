#pragma once

#include <cstdint>
#include <memory>

#include "engine/events/event.hpp"

namespace Velmora::Engine {

// Channels by integer id, each of one payload shape. Asking for an id with
// another shape replaces its channel with an empty one of the asked shape; the
// old subscribers are dropped (and a warning is logged, since callers are meant
// to use one shape per id). References stay valid until their channel is replaced.
class EventRegistry {
  public:
    EventRegistry();
    EventRegistry(const EventRegistry&) = delete;
    EventRegistry& operator=(const EventRegistry&) = delete;
    ~EventRegistry();

    template <class... Args>
    Event<Args...>& Get(std::int32_t id) {
        EventChannel* channel = Find(id);
        if (channel == nullptr || channel->Shape() != Event<Args...>::Tag()) {
            channel = &Replace(id, std::make_unique<Event<Args...>>());
        }
        return static_cast<Event<Args...>&>(*channel);
    }

    // The channel stored under id, of whatever shape, or null.
    EventChannel* Find(std::int32_t id) const;

  private:
    EventChannel& Replace(std::int32_t id, std::unique_ptr<EventChannel> channel);

    struct Channels;
    std::unique_ptr<Channels> _channels;
};

}  // namespace Velmora::Engine
