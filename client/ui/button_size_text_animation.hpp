#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace Velmora {

namespace Engine {
class GameObject;
}

// Presses scale the element to 0.9 over 0.2 s; releases bring it back to 1 over 0.2 s.
class ButtonSizeTextAnimation : public Engine::Component,
                                public Engine::PointerDownHandler,
                                public Engine::PointerUpHandler {
  public:
    static constexpr float kPressedScale = 0.9f;
    static constexpr float kSeconds = 0.2f;

    // The element that scales; this component's own object when none is set.
    void SetAsset(Engine::GameObject* asset) { _asset = asset; }

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnDestroy() override;

  private:
    void ScaleTo(float scale);
    Engine::GameObject* _asset = nullptr;
};

}  // namespace Velmora
