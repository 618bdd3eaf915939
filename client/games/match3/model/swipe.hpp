#pragma once

#include <optional>

#include "client/games/match3/model/cell.hpp"

namespace Velmora::Match3 {

// A press that moved less than this (world units) from its start is a tap.
inline constexpr float kSwipeThreshold = 0.5f;

// The neighbour step a press-to-release movement asks for: the dominant axis wins and
// equal components count as vertical. Absent when the movement is a tap.
std::optional<Cell> SwipeDirection(Vector2 start, Vector2 end);

// A release this close to the press start counts as a tap.
bool IsTap(Vector2 start, Vector2 end);

}  // namespace Velmora::Match3
