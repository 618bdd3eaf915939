/*
 * Keeps the live numbers in joining order and answers, for each, whether it is among the newest.
 */
#include "client/match/scoring/score_number_crowd.hpp"

#include <algorithm>

namespace Velmora {

bool ScoreNumberCrowd::hidden_ = false;

std::vector<const ScoreNumber*>& ScoreNumberCrowd::Live() {
    static std::vector<const ScoreNumber*> live;
    return live;
}

void ScoreNumberCrowd::Join(const ScoreNumber& number) {
    // Joining again moves a number to the newest end instead of listing it twice.
    Leave(number);
    Live().push_back(&number);
}

void ScoreNumberCrowd::Leave(const ScoreNumber& number) {
    std::erase(Live(), &number);
}

bool ScoreNumberCrowd::IsShown(const ScoreNumber& number) {
    if (hidden_) return false;
    const auto& live = Live();
    auto it = std::find(live.begin(), live.end(), &number);
    if (it == live.end()) return false;
    // Counts from the newest: of five live numbers, index 2 gives 3 and shows, index 1 gives 4 and
    // does not.
    return static_cast<std::size_t>(live.end() - it) <= kMostShown;
}

void ScoreNumberCrowd::SetHidden(bool hidden) {
    hidden_ = hidden;
}

}  // namespace Velmora
