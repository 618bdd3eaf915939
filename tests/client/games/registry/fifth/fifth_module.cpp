/*
 * Describes a small test game as one constant GameModule record of names, callbacks and shots,
 * which Module() hands out by reference.
 */
#include "tests/client/games/registry/fifth/fifth_module.hpp"

#include <ostream>

#include "tests/client/games/registry/fifth/fifth_scoring_settings_so.hpp"

namespace Velmora::Fifth {
namespace {

constexpr MatchShot kShots[] = {{"02-fifth-5s", 5.0}, {"02-fifth-10s", 10.0}};

// The remainder keeps the seed's sign: 23 prints "stars 2", -3 prints "stars -3".
bool PrintStars(std::int32_t seed, std::ostream& out) {
    out << "stars " << seed % 7 << '\n';
    return true;
}

constexpr GameModule kModule{
    .commandName = "fifth",
    .sceneName = "FifthGame",
    .displayName = "Fifth Game",
    .attachBot = [] { ++BotAttachments(); },
    .setUpScoring = [] { FifthScoringSettingsSO().Initialize(); },
    .printBoard = PrintStars,
    .finalScoreVFX = "Fifth_FinalScoreVFX",
    .finalScoreColor = {0.9f, 0.1f, 0.8f, 1.0f},
    .matchShots = kShots,
};

}  // namespace

// One count for the whole process; callers can reset it through the reference.
int& BotAttachments() {
    static int count = 0;
    return count;
}

const GameModule& Module() {
    return kModule;
}

}  // namespace Velmora::Fifth
