/*
 * Runs a pick-up's effect through the subclass's Use, then deactivates its object.
 */
#include "client/games/runner/bonus.hpp"

#include "engine/core/game_object.hpp"

namespace Velmora::Runner {

void Bonus::Activate() {
    if (!_isActivated) {
        // Set before Use, so an Activate call made from within Use cannot repeat the effect.
        _isActivated = true;
        Use();
    }
    GetGameObject().SetActive(false);
}

}  // namespace Velmora::Runner
