/*
 * Keeps one owned channel per integer id in a hash map, which the header's typed Get reads through
 * Find and fills through Replace.
 */
#include "engine/events/event_registry.hpp"

#include <string>
#include <unordered_map>

#include "engine/log/log.hpp"

namespace Velmora::Engine {

struct EventRegistry::Channels {
    std::unordered_map<std::int32_t, std::unique_ptr<EventChannel>> byId;
};

EventRegistry::EventRegistry() : _channels(std::make_unique<Channels>()) {}

EventRegistry::~EventRegistry() = default;

EventChannel* EventRegistry::Find(std::int32_t id) const {
    auto found = _channels->byId.find(id);
    return found == _channels->byId.end() ? nullptr : found->second.get();
}

EventChannel& EventRegistry::Replace(std::int32_t id, std::unique_ptr<EventChannel> channel) {
    // Indexing creates a null slot for a new id, so the warning is logged only when a channel is
    // really displaced.
    std::unique_ptr<EventChannel>& slot = _channels->byId[id];
    if (slot) {
        Log::Warning("Event channel " + std::to_string(id) +
                     " asked for with another payload shape: replaced, " +
                     std::to_string(slot->SubscriberCount()) + " subscriber(s) dropped");
    }
    // Destroys the old channel, so its subscribers are counted before this.
    slot = std::move(channel);
    return *slot;
}

}  // namespace Velmora::Engine
