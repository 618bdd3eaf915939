/*
 * Describes the runner to the client as one constant table of names, colours and functions. The
 * small functions above the table adapt the runner's own calls to the signatures its entries need.
 */
#include "client/games/runner/runner_module.hpp"

#include "client/games/runner/runner_auto_player.hpp"
#include "client/games/runner/runner_board.hpp"
#include "client/games/runner/runner_scene.hpp"
#include "client/games/runner/scoring/runner_scoring_settings_so.hpp"

namespace Velmora::Runner {
namespace {

void AttachBot() {
    RunnerAutoPlayer::AttachToRunningGame();
}

void SetUpScoring() {
    RunnerScoringSettingsSO().Initialize();
}

// Turns the exit code of PrintTrack into a success flag: 0 becomes true, 1 becomes false.
bool PrintPlayfield(std::int32_t seed, std::ostream& out) {
    return PrintTrack(seed, out) == 0;
}

constexpr GameModule kModule{
    .commandName = "runner",
    .sceneName = kSceneName,
    .displayName = "Berry Dash",
    .registerScene = RegisterRunnerScene,
    .attachBot = AttachBot,
    .setUpScoring = SetUpScoring,
    .printBoard = PrintPlayfield,
    .finalScoreVFX = "BerryDash_FinalScoreVFX",
    .finalScoreColor = {1.0f, 0.62f, 0.2f, 1.0f},
    .rulesVersion = kRulesVersion,
};

}  // namespace

// The table is a constant with static lifetime, so callers may keep the reference.
const GameModule& Module() {
    return kModule;
}

}  // namespace Velmora::Runner
