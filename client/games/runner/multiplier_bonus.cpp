/*
 * Picks the multiplier when the bonus is enabled and announces it on the event bus when the bonus
 * is used.
 */
#include "client/games/runner/multiplier_bonus.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/games/runner/scoring/runner_scoring_settings_so.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Runner {

void MultiplierBonus::OnEnable() {
    Bonus::OnEnable();
    // Without a table or with an empty list nothing is drawn, and the last value stays: 1 on a new
    // bonus.
    if (_runnerScoring && !_runnerScoring->_availableMultipliers.empty()) {
        const auto& list = _runnerScoring->_availableMultipliers;
        _multiplier = list[static_cast<std::size_t>(
            Engine::SharedRandom::RangeInt(0, static_cast<std::int32_t>(list.size())))];
    }
}

void MultiplierBonus::Use() {
    EventManager::Get<GameEvent::OnActivateMultiplier>().Invoke(_multiplier);
}

}  // namespace Velmora::Runner
