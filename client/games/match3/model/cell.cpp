#include "client/games/match3/model/cell.hpp"

#include <cmath>

namespace Velmora::Match3 {

Cell WorldToCell(Vector2 world) {
    return {static_cast<int>(std::floor(world.x)), static_cast<int>(std::floor(world.y))};
}

}  // namespace Velmora::Match3
