/*
 * Passes the launch height and the bumper's own position to the player, which does the launching.
 */
#include "client/games/runner/bumper.hpp"

#include "client/games/runner/player_controller.hpp"
#include "engine/core/transform.hpp"

namespace Velmora::Runner {

void Bumper::Launch(PlayerController& player) {
    player.StartBumper(_jumpHeightToApply, GetTransform().Position());
}

}  // namespace Velmora::Runner
