/*
 * Classifies a press-to-release movement as a tap or as a step to one of four neighbours, judging
 * only by the difference between the two points.
 */
#include "client/games/match3/model/swipe.hpp"

#include <cmath>

namespace Velmora::Match3 {

bool IsTap(Vector2 start, Vector2 end) {
    const Vector2 d = end - start;
    // Comparing squares avoids a root; a movement of exactly the threshold is a swipe.
    return d.x * d.x + d.y * d.y < kSwipeThreshold * kSwipeThreshold;
}

std::optional<Cell> SwipeDirection(Vector2 start, Vector2 end) {
    if (IsTap(start, end)) return std::nullopt;
    const Vector2 d = end - start;
    if (std::fabs(d.x) > std::fabs(d.y)) return d.x < 0.0f ? Directions::Left : Directions::Right;
    return d.y > 0.0f ? Directions::Up : Directions::Down;
}

}  // namespace Velmora::Match3
