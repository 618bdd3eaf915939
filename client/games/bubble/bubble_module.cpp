/*
 * Ties the bubble game to the client: one constant record holds its names, rules version,
 * final-score look and the functions that register the scene, attach the bot, set up scoring and
 * print the board.
 */
#include "client/games/bubble/bubble_module.hpp"

#include "client/games/bubble/bubble_bot.hpp"
#include "client/games/bubble/bubble_scene.hpp"
#include "client/games/bubble/model/board_printer.hpp"
#include "client/games/bubble/scoring/bubble_scoring_settings_so.hpp"

namespace Velmora::Bubble {
namespace {

void AttachBot() {
    BubbleBot::AttachToRunningGame();
}

void SetUpScoring() {
    BubbleScoringSettingsSO().Initialize();
}

// Built at compile time with static storage, so the reference Module returns stays valid for the
// whole run.
constexpr GameModule kModule{
    .commandName = "bubble",
    .sceneName = kSceneName,
    .displayName = "Orbit Popper",
    .registerScene = RegisterBubbleScene,
    .attachBot = AttachBot,
    .setUpScoring = SetUpScoring,
    .printBoard = PrintBoard,
    .finalScoreVFX = "OrbitPopper_FinalScoreVFX",
    .finalScoreColor = {0.45f, 0.6f, 1.0f, 1.0f},
    .rulesVersion = kRulesVersion,
};

}  // namespace

const GameModule& Module() {
    return kModule;
}

}  // namespace Velmora::Bubble
