#pragma once

namespace Velmora::Match3 {

// A running bonus effect, ticked once per frame; false means it has finished.
class IBoardBonusAction {
  public:
    virtual ~IBoardBonusAction() = default;
    virtual bool Tick(float deltaTime) = 0;
};

}  // namespace Velmora::Match3
