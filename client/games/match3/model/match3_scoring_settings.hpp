#pragma once

#include "client/games/match3/scoring/match3_scoring_settings_so.hpp"

namespace Velmora::Match3 {

// The board scores through the game's scoring table itself, so its entries, categories
// and combo steps are the table's.
using ScoringInfo = Match3ScoringSettingsSO::ScoringInfo;
using ComboStep = Match3ScoringSettingsSO::ComboStep;

// mult x points in float, truncated toward zero.
int MultipliedPoints(float mult, int points);

}  // namespace Velmora::Match3
