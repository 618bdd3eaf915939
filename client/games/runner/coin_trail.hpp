#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/spline/spline.hpp"

namespace Velmora::Runner {

class Coin;

// Places `_coinCount` coins along its spline (in the trail's local space): coin i at
// i / (count - 1), so the first sits on the start and the last on the end. The coins
// ripple: each starts turning `_coinRotationDelay` after the previous one.
class CoinTrail : public Engine::Component {
  public:
    CoinTrail() = default;
    CoinTrail(int coinCount, Engine::Spline spline)
        : _coinCount(coinCount), _spline(std::move(spline)) {}

    int _coinCount = 7;
    float _coinRotationDelay = 0.05f;
    Engine::Spline _spline;

    void OnEnable() override;
    const std::vector<Coin*>& Coins() const { return _coins; }

  private:
    Engine::GameObject* _coinsContainer = nullptr;
    std::vector<Coin*> _coins;
};

}  // namespace Velmora::Runner
