#pragma once

#include "client/games/runner/bonus.hpp"

namespace Velmora::Runner {

// Gives the match clock extra seconds.
class EnergyBonus : public Bonus {
  public:
    float _energyRecovered = 10.0f;

  protected:
    void Use() override;
};

}  // namespace Velmora::Runner
