/*
 * Spends the bonus by raising two events: one adds _energyRecovered to the timer, the other counts
 * one quest item.
 */
#include "client/games/runner/energy_bonus.hpp"

#include "client/core/events/event_manager.hpp"

namespace Velmora::Runner {

void EnergyBonus::Use() {
    EventManager::Get<GameEvent::OnAddTimer>().Invoke(_energyRecovered);
    EventManager::Get<GameEvent::TrackQuest>().Invoke(
        std::make_tuple(QuestType::DESTROY_ITEM_NB, QuestData::RUNNER_CANDY, 1));
}

}  // namespace Velmora::Runner
