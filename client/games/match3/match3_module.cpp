/*
 * Bundles what the client needs to run match-3 into one constant table, which Module() hands out
 * by reference. Three small local functions adapt the bot, the scoring set-up and the state dump
 * to the table's plain callbacks.
 */
#include "client/games/match3/match3_module.hpp"

#include "client/games/match3/match3_auto_player.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/games/match3/match3_scene.hpp"
#include "client/games/match3/model/board_printer.hpp"
#include "client/games/match3/scoring/match3_scoring_settings_so.hpp"

namespace Velmora::Match3 {
namespace {

void AttachBot() {
    Match3AutoPlayer::AttachToRunningGame();
}

void SetUpScoring() {
    Match3ScoringSettingsSO().Initialize();
}

// The board as it stands (locked once the match has ended).
void DumpState(std::ostream& out) {
    // Nothing is written without a manager, a built board and at least one cell; each test relies
    // on the one before it.
    if (Match3Manager* manager = Match3Manager::Instance();
        manager && manager->HasBoard() && !manager->Board().CellOrder().empty())
        WriteBoardGrid(manager->Board(), out);
}

constexpr GameModule kModule{
    .commandName = "match3",
    .sceneName = kSceneName,
    .displayName = "Match 3",
    .registerScene = RegisterMatch3Scene,
    .attachBot = AttachBot,
    .setUpScoring = SetUpScoring,
    .printBoard = PrintBoard,
    .finalScoreVFX = "Match3_FinalScoreVFX",
    .finalScoreColor = {1.0f, 0.36f, 0.55f, 1.0f},
    .rulesVersion = kRulesVersion,
    .dumpState = DumpState,
};

}  // namespace

const GameModule& Module() {
    return kModule;
}

}  // namespace Velmora::Match3
