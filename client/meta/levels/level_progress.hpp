#pragma once

#include "client/backend/records/quest.hpp"

namespace Velmora {

// How far the player is through a level: the experience gained in it against its span.
struct LevelProgress {
    // False when the level is not in the list (level 0, or above the last one).
    bool hasBar = false;
    // In [0, 1]; full for a level whose span is not positive.
    float fill = 0;
    int progress = 0;
    int span = 0;

    // The progress through Levels[level - 1].
    static LevelProgress Of(int level, int accumulatedXp, const Array<Level>& levels);
};

}  // namespace Velmora
