#pragma once

#include <vector>

#include "client/games/match3/model/board_template.hpp"
#include "client/games/match3/model/fall_curve.hpp"

namespace Velmora::Match3 {

// The game's settings: the boards a match can draw, and the fall.
struct Match3SettingsSO {
    std::vector<const BoardSettingsSO*> _boardsAvailable;
    FallCurve _fallCurve;
    float _fallSpeed = 35.0f;
};

}  // namespace Velmora::Match3
