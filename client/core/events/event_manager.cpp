/*
 * Owns the one registry behind the event channels and checks at compile time that the event ids
 * and their payload shapes agree.
 */
#include "client/core/events/event_manager.hpp"

#include <utility>

namespace Velmora {

namespace {

// Tests ids 0 to kGameEventCount - 1; an id without a shape makes its requires-expression false.
template <std::int32_t... Ids>
constexpr bool EveryIdHasAShape(std::integer_sequence<std::int32_t, Ids...>) {
    return (requires { typename GameEventChannel<static_cast<GameEvent>(Ids)>; } && ...);
}

static_assert(EveryIdHasAShape(std::make_integer_sequence<std::int32_t, kGameEventCount>{}),
              "every GameEvent needs a payload shape in game_event_channel.hpp");
// Keeps the count in step with the last id, so the range tested above ends there.
static_assert(static_cast<std::int32_t>(GameEvent::OnSetAudioVolume) == kGameEventCount - 1);

}  // namespace

Engine::EventRegistry& EventManager::Events() {
    // Never destroyed: objects torn down at exit may still unsubscribe.
    static auto* const events = new Engine::EventRegistry();
    return *events;
}

}  // namespace Velmora
