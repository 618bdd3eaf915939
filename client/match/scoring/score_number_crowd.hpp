#pragma once

#include <cstddef>
#include <vector>

namespace Velmora {

class ScoreNumber;

// Which floating numbers are drawn: the newest few, and none while the final score shows. It
// changes only what is drawn, never how numbers move, merge or count.
class ScoreNumberCrowd {
  public:
    static constexpr std::size_t kMostShown = 3;

    static void Join(const ScoreNumber& number);
    static void Leave(const ScoreNumber& number);
    static bool IsShown(const ScoreNumber& number);
    // The final score's window is up: every number is hidden until the next match starts.
    static void SetHidden(bool hidden);

  private:
    static std::vector<const ScoreNumber*>& Live();
    static bool hidden_;
};

}  // namespace Velmora
