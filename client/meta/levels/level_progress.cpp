/*
 * Works out how far a level's experience range is filled, giving a result without a bar when that
 * level has no entry.
 */
#include "client/meta/levels/level_progress.hpp"

#include <algorithm>

namespace Velmora {

LevelProgress LevelProgress::Of(int level, int accumulatedXp, const Array<Level>& levels) {
    LevelProgress result;
    if (!levels || level < 1 || static_cast<std::size_t>(level) > levels->size()) return result;
    const auto& current = (*levels)[static_cast<std::size_t>(level - 1)];
    if (!current) return result;
    result.hasBar = true;
    result.span = current->xp_finish - current->xp_start;
    // With a range of 100 to 300, 250 experience gives progress 150 of 200 and fill 0.75; 400 is
    // capped at 200.
    result.progress = std::min(accumulatedXp - current->xp_start, result.span);
    if (result.span <= 0) {
        result.fill = 1.0f;
        return result;
    }
    const float fill = static_cast<float>(result.progress) / static_cast<float>(result.span);
    result.fill = std::clamp(fill, 0.0f, 1.0f);
    return result;
}

}  // namespace Velmora
