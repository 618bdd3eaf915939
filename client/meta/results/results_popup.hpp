#pragma once

#include "client/ui/popup.hpp"

namespace Velmora {

class ResultsScreen;
namespace Engine {
class GameObject;
}

// The results list as a popup over the current screen, with the balances drawn above it
// while it is open.
class ResultsPopup : public Popup {
  public:
    ResultsScreen* _results = nullptr;

    static ResultsPopup& Create(Engine::GameObject& popupCanvas);

    void Show() override;
    void Hide() override;
};

}  // namespace Velmora
