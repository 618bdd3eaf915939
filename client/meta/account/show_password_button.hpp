#pragma once

#include "engine/core/component.hpp"

namespace Velmora {

namespace Engine {
class InputField;
class SvgImage;
class Text;
}  // namespace Engine

// Beside a password field: masked whenever it is enabled (so a reopened popup masks again);
// a tap switches between the masked text (the show sign: an eye) and the plain text (the hide
// sign: a struck-out eye).
class ShowPasswordButton : public Engine::Component {
  public:
    static constexpr const char* kShowSign = "show";
    static constexpr const char* kHideSign = "hide";
    static constexpr const char* kShowArt = "eye";
    static constexpr const char* kHideArt = "eye_slash";

    Engine::InputField* _input = nullptr;
    // The drawn eye; the text sign is the look only when there is no icon.
    Engine::SvgImage* _icon = nullptr;
    Engine::Text* _image = nullptr;

    void SwitchInputType();
    void OnEnable() override;

  private:
    void Apply(bool masked);
};

}  // namespace Velmora
