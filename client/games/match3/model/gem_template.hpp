#pragma once

#include <string>
#include <vector>

#include "client/games/match3/model/match_shape.hpp"

namespace Velmora::Match3 {

enum class GemKind { Plain, LineClear, ColorClear };

// What a gem is made from: content, shared by every gem of the kind.
struct GemTemplate {
    std::string Name;
    int GemType = 0;
    int Hp = 1;
    bool CanMove = true;
    GemKind Kind = GemKind::Plain;
    // Bonus templates only: the shapes a match must fit to create the bonus.
    std::vector<MatchShape> Shapes;
};

}  // namespace Velmora::Match3
