/*
 * Counts colours in numbered places and draws the cannon's next colour weighted by those counts.
 * AddColor and RemoveColor keep one place per colour with a count of at least 1. A place that
 * empties stays in the vector so that other indexes hold, and freedPlaces_ remembers it. Place
 * order matters: GenerateColor lays the colours out in that order, so the same random numbers can
 * give different colours when it changes.
 */
#include "client/games/bubble/model/color_tally.hpp"

#include <algorithm>

#include "engine/random/shared_random.hpp"

namespace Velmora::Bubble {

std::optional<std::size_t> ColorTally::Find(int color) const {
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (places_[i] && places_[i]->color == color) return i;
    }
    return std::nullopt;
}

void ColorTally::AddColor(int color) {
    if (auto at = Find(color)) {
        ++places_[*at]->count;
        return;
    }
    if (!freedPlaces_.empty()) {
        // After adding 0, 1 and 2 and removing 0 then 1, colour 3 takes index 1, and Colors()
        // returns 3, 2.
        places_[freedPlaces_.back()] = Slot{color, 1};
        freedPlaces_.pop_back();
        return;
    }
    places_.push_back(Slot{color, 1});
}

bool ColorTally::RemoveColor(int color) {
    auto at = Find(color);
    if (!at) return false;
    if (--places_[*at]->count > 0) return false;
    places_[*at].reset();
    freedPlaces_.push_back(*at);
    return true;
}

void ColorTally::ResetColors() {
    ClearCounts();
    lastGeneratedColors_.clear();
    lastSavedBubble_ = -1;
}

void ColorTally::ClearCounts() {
    places_.clear();
    // The freed indexes point into places_, so the two must be emptied together.
    freedPlaces_.clear();
}

int ColorTally::Count(int color) const {
    auto at = Find(color);
    return at ? places_[*at]->count : 0;
}

int ColorTally::Total() const {
    int total = 0;
    for (const auto& slot : places_) total += slot ? slot->count : 0;
    return total;
}

std::vector<int> ColorTally::Colors() const {
    std::vector<int> colors;
    for (const auto& slot : places_) {
        if (slot) colors.push_back(slot->color);
    }
    return colors;
}

int ColorTally::GenerateColor(const std::function<void(ColorTally&)>& recount) {
    if (Total() < 20 && recount) recount(*this);
    std::vector<int> weighted;
    for (const auto& slot : places_) {
        if (slot)
            weighted.insert(weighted.end(), static_cast<std::size_t>(slot->count), slot->color);
    }
    // With nothing counted, the previous colour is handed out again, or a random one if there is
    // none, and the memory of recent colours is left alone.
    int pick = lastSavedBubble_;
    if (pick == -1) pick = Engine::SharedRandom::RangeInt(0, 4);
    if (!weighted.empty()) {
        const int n = static_cast<int>(weighted.size());
        // Until three colours are remembered the first draw stands, repeats included. After that a
        // remembered colour is redrawn; when all n tries hit remembered colours the last pick is
        // used, so a board with a single colour still gets an answer.
        for (int tries = 0; tries < n; ++tries) {
            pick = weighted[static_cast<std::size_t>(Engine::SharedRandom::RangeInt(0, n))];
            bool recent = std::find(lastGeneratedColors_.begin(), lastGeneratedColors_.end(),
                                    pick) != lastGeneratedColors_.end();
            if (!recent || lastGeneratedColors_.size() < MaxRepeatedColors) break;
        }
        if (lastGeneratedColors_.size() >= MaxRepeatedColors) lastGeneratedColors_.pop_front();
        lastGeneratedColors_.push_back(pick);
    }
    lastSavedBubble_ = pick;
    return pick;
}

int ColorTally::GetLargerColorGroup(int colorToIgnore) const {
    auto rank = [](int color) {
        auto it = std::find(ColorPriority.begin(), ColorPriority.end(), color);
        return static_cast<int>(it - ColorPriority.begin());
    };
    int best = -1;
    int bestCount = 0;
    for (const auto& slot : places_) {
        if (!slot || slot->color == colorToIgnore) continue;
        // With colours 1 and 3 both at 2 and colour 0 at 4, the result is 3, since it comes before
        // 1 in ColorPriority.
        if (best == -1 || slot->count < bestCount ||
            (slot->count == bestCount && rank(slot->color) < rank(best))) {
            best = slot->color;
            bestCount = slot->count;
        }
    }
    return best;
}

}  // namespace Velmora::Bubble
