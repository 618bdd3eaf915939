#pragma once

#include "client/games/runner/bonus.hpp"

namespace Velmora {
class RunnerScoringSettingsSO;
}

namespace Velmora::Runner {

// Multiplies coin points for a while. Each enabling draws its value from the scoring
// table's multipliers (one shared draw when the list is not empty).
class MultiplierBonus : public Bonus {
  public:
    explicit MultiplierBonus(const RunnerScoringSettingsSO* scoring) : _runnerScoring(scoring) {}

    void OnEnable() override;
    int Multiplier() const { return _multiplier; }

  protected:
    void Use() override;

  private:
    const RunnerScoringSettingsSO* _runnerScoring;
    int _multiplier = 1;
};

}  // namespace Velmora::Runner
