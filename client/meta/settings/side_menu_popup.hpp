#pragma once

#include "client/ui/popup.hpp"

namespace Velmora {

namespace Engine {
class Text;
}

// The panel from the left: Settings, the three links and the version, over a dimmed
// background that goes off once the panel has closed.
class SideMenuPopup : public Popup {
  public:
    static constexpr float kBackgroundOffSeconds = 0.3f;

    void SetParts(Engine::GameObject* background, Engine::Text* versionText) {
        _background = background;
        _versionText = versionText;
    }

    void Show() override;
    void Hide() override;

  private:
    Engine::GameObject* _background = nullptr;
    Engine::Text* _versionText = nullptr;
};

}  // namespace Velmora
