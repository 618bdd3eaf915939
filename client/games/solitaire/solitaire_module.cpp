/*
 * Describes solitaire to the rest of the program as one constant table of names, colours and
 * function pointers, returned by reference from Module(). The small functions adapt solitaire's
 * own calls to the signatures the table expects.
 */
#include "client/games/solitaire/solitaire_module.hpp"

#include "client/games/solitaire/model/print_deal.hpp"
#include "client/games/solitaire/scoring/solitaire_scoring_settings_so.hpp"
#include "client/games/solitaire/solitaire_bot.hpp"
#include "client/games/solitaire/solitaire_scene.hpp"

namespace Velmora::Solitaire {
namespace {

void AttachBot() {
    // The returned bot is dropped, so a null result, when no game is running, passes silently.
    SolitaireBot::AttachToRunningGame();
}

void SetUpScoring() {
    SolitaireScoringSettingsSO().Initialize();
}

bool PrintPlayfield(std::int32_t seed, std::ostream& out) {
    PrintDeal(seed, out);
    return true;
}

constexpr GameModule kModule{
    .commandName = "solitaire",
    .sceneName = kSceneName,
    .displayName = "Solitaire",
    .registerScene = RegisterSolitaireScene,
    .attachBot = AttachBot,
    .setUpScoring = SetUpScoring,
    .printBoard = PrintPlayfield,
    .finalScoreVFX = "Solitaire_FinalScoreVFX",
    .finalScoreColor = {0.3f, 0.85f, 0.5f, 1.0f},
    .rulesVersion = kRulesVersion,
};

}  // namespace

const GameModule& Module() {
    return kModule;
}

}  // namespace Velmora::Solitaire
