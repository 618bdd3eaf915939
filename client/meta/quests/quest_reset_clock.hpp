#pragma once

#include <chrono>

#include "client/backend/records/quest.hpp"

namespace Velmora {

// When the quests of a kind are dealt again: daily ones at the next 00:00 UTC, weekly ones at
// 00:00 UTC of the first Monday after today.
class QuestResetClock {
  public:
    QuestResetClock() = delete;

    static std::chrono::sys_seconds NextReset(Quest::QuestType type, std::chrono::sys_seconds now);
};

}  // namespace Velmora
