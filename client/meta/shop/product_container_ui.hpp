#pragma once

#include <functional>
#include <vector>

#include "client/backend/records/records.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora {

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

// One product card of the money tab. It only starts the shop's purchase flow and gives the
// premium animation its origin; the flow itself belongs to the shop.
class ProductContainerUI : public Engine::Component {
  public:
    using BuyCallback = std::function<void(const VelmoraProduct&, std::size_t index)>;
    static constexpr float kGlowTurnSeconds = 8.5f;

    Engine::Image* _background = nullptr;
    Engine::Image* _bonusBackground = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::GameObject* _bestValueBadge = nullptr;
    Engine::GameObject* _mostPopularBadge = nullptr;
    Engine::GameObject* _firstPurchaseBanner = nullptr;
    Engine::GameObject* _bonusPanel = nullptr;
    Engine::GameObject* _glow = nullptr;
    Engine::Text* _priceText = nullptr;
    Engine::Text* _bonusText = nullptr;
    Engine::Button* _buyButton = nullptr;
    std::vector<Engine::Color> _backgroundSprites;
    std::vector<Engine::Color> _bonusBackgroundSprites;
    std::vector<Engine::Color> _productTypeSprites;

    void Setup(const VelmoraProduct& product, std::size_t index, BuyCallback onBuy);
    const VelmoraProduct& Product() const { return product_; }

    void OnDestroy() override;

  private:
    void Turn();

    VelmoraProduct product_;
    std::size_t index_ = 0;
    BuyCallback onBuy_;
    Engine::TweenHandle glowTurn_;
};

}  // namespace Velmora
