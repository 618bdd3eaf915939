/*
 * Builds the trail's coins once, as trigger boxes under a container child, and keeps pointers to
 * their Coin components.
 */
#include "client/games/runner/coin_trail.hpp"

#include "client/games/runner/coin.hpp"
#include "client/games/runner/runner_layers.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/box_collider3d.hpp"

namespace Velmora::Runner {

void CoinTrail::OnEnable() {
    // Coins from an earlier enabling are kept, so switching the trail off and on adds no
    // duplicates.
    if (!_coins.empty() || _coinCount <= 0) return;
    _coinsContainer = &Engine::GameObject::Create("Coins", &GetGameObject());
    _coinsContainer->GetTransform().SetLocalPosition({});
    for (int i = 0; i < _coinCount; ++i) {
        // With 5 coins t runs 0, 0.25, 0.5, 0.75, 1; a single coin takes 0, which avoids a
        // division by zero.
        float t =
            _coinCount > 1 ? static_cast<float>(i) / static_cast<float>(_coinCount - 1) : 0.0f;
        Engine::GameObject& coin = Engine::GameObject::Create("Coin", _coinsContainer);
        coin.SetLayer(RunnerLayers::Coin);
        coin.GetTransform().SetLocalPosition(_spline.EvaluatePosition(t));
        auto& shape = coin.AddComponent<Engine::BoxCollider3D>();
        shape.SetSize({0.7f, 0.7f, 0.3f});
        shape.SetTrigger(true);
        Coin& c = coin.AddComponent<Coin>();
        c.StartRotation(static_cast<float>(i) * _coinRotationDelay);
        _coins.push_back(&c);
    }
}

}  // namespace Velmora::Runner
