#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace Velmora::Bubble {

// The colour counts of the board and the choice of the next colour for the cannon.
// Colours keep the order they were added in; a colour added after removals takes
// the place most recently freed (last freed, first reused), otherwise it goes last.
class ColorTally {
  public:
    static constexpr std::size_t MaxRepeatedColors = 3;
    static constexpr std::array<int, 4> ColorPriority{3, 2, 0, 1};

    void AddColor(int color);
    // True when the count reached 0 and the colour left the tally.
    bool RemoveColor(int color);
    // Counts, memory and the last colour handed out.
    void ResetColors();
    // Only the counts (the memory stays), for a recount from the board.
    void ClearCounts();
    void ResetLastGenerated() { lastGeneratedColors_.clear(); }

    int Count(int color) const;
    int Total() const;
    // Counted colours in their order.
    std::vector<int> Colors() const;
    const std::deque<int>& LastGeneratedColors() const { return lastGeneratedColors_; }
    int LastSavedBubble() const { return lastSavedBubble_; }

    // The next colour, drawn from the shared generator in proportion to the counts;
    // a colour among the last three handed out is redrawn, up to n tries. When the
    // counts add up to less than 20, `recount` rebuilds them first (from the board).
    int GenerateColor(const std::function<void(ColorTally&)>& recount);
    // The counted colour other than colorToIgnore with the smallest count; ties go by
    // ColorPriority. -1 when there is no other colour.
    int GetLargerColorGroup(int colorToIgnore) const;

  private:
    struct Slot {
        int color = 0;
        int count = 0;
    };
    std::optional<std::size_t> Find(int color) const;

    std::vector<std::optional<Slot>> places_;
    std::vector<std::size_t> freedPlaces_;
    std::deque<int> lastGeneratedColors_;
    int lastSavedBubble_ = -1;
};

}  // namespace Velmora::Bubble
