#pragma once

#include "client/core/events/game_event.hpp"
#include "client/core/events/game_event_channel.hpp"
#include "engine/events/event.hpp"
#include "engine/events/event_registry.hpp"

namespace Velmora {

// The process-wide event bus. Channels come into being on first use (a
// subscription or a raise) and live until the process ends; scene changes
// never clear them. Look a channel up at each use rather than keeping the
// reference: it stays valid only while nobody asks for its id with another shape.
//
//   EventManager::Get<GameEvent::ToggleInputs>().Invoke(false);
//   EventManager::Get<GameEvent::OnEndGame>().Subscribe(this, &Board::OnEndGame);
//
// A component declares its handlers once instead, and stays subscribed exactly while it is
// active and enabled: SubscribeWhileEnabled (game_event_subscription.hpp).
//
// Get<Id>() always gives the catalogue's shape. GetEvent<Payload...>(id) lets
// the caller name the shape; a shape other than the catalogue's replaces the
// channel and drops its subscribers, so prefer Get<Id>().
class EventManager {
  public:
    EventManager() = delete;

    template <class... Payload>
    static Engine::Event<Payload...>& GetEvent(GameEvent id) {
        return Events().Get<Payload...>(static_cast<std::int32_t>(id));
    }

    template <GameEvent Id>
    static GameEventChannel<Id>& Get() {
        return GetChannel<Id>(static_cast<GameEventChannel<Id>*>(nullptr));
    }

  private:
    template <GameEvent Id, class... Payload>
    static Engine::Event<Payload...>& GetChannel(Engine::Event<Payload...>*) {
        return GetEvent<Payload...>(Id);
    }

    static Engine::EventRegistry& Events();
};

}  // namespace Velmora
