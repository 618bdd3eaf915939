#pragma once

#include "engine/core/component.hpp"

namespace Velmora {

namespace Engine {
class InputField;
class Text;
}  // namespace Engine

// Beside a password field: masked whenever it is enabled (so a reopened popup masks again);
// a tap switches between the masked text (the show sign) and the plain text (the hide sign).
class ShowPasswordButton : public Engine::Component {
  public:
    static constexpr const char* kShowSign = "show";
    static constexpr const char* kHideSign = "hide";

    Engine::InputField* _input = nullptr;
    Engine::Text* _image = nullptr;

    void SwitchInputType();
    void OnEnable() override;

  private:
    void Apply(bool masked);
};

}  // namespace Velmora
