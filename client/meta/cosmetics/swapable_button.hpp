#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {

namespace Engine {
class Button;
class Image;
}  // namespace Engine

enum class CosmeticCategory { Undefined = 0, Avatar = 1, Border = 2, Background = 3 };

// A button of two looks, on (the current tab or category) and off.
class SwapableButton : public Engine::Component {
  public:
    Engine::Image* _image = nullptr;
    Engine::Button* _button = nullptr;
    Engine::Color _onSprite = Engine::Color::White();
    Engine::Color _offSprite = Engine::Color::White();

    void ToggleState(bool on);
    bool IsOn() const { return on_; }

  private:
    bool on_ = false;
};

// A category button of the cosmetics lists.
class SwapableCosmeticButton : public SwapableButton {
  public:
    CosmeticCategory _category = CosmeticCategory::Undefined;

    // Whether a cosmetic of that type belongs under this button.
    bool Holds(int cosmeticType) const { return cosmeticType == static_cast<int>(_category); }
};

}  // namespace Velmora
