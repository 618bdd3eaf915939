/*
 * Computes the next reset as a UTC midnight that is always later than the given time.
 */
#include "client/meta/quests/quest_reset_clock.hpp"

namespace Velmora {

std::chrono::sys_seconds QuestResetClock::NextReset(Quest::QuestType type,
                                                    std::chrono::sys_seconds now) {
    using namespace std::chrono;
    const sys_days tomorrow = floor<days>(now) + days{1};
    if (type == Quest::QuestType::Daily) return tomorrow;
    const weekday day{tomorrow};
    // Weekday subtraction wraps into 0 to 6: a Wednesday tomorrow gives 5.
    const days untilMonday = Monday - day;  // 0 when tomorrow is a Monday
    return tomorrow + untilMonday;
}

}  // namespace Velmora
