#pragma once

#include <functional>

#include "client/backend/records/game.hpp"
#include "client/ui/popup.hpp"

namespace Velmora {

namespace Engine {
class Button;
class GameObject;
class Toggle;
}  // namespace Engine

// Confirmed once before the first tournament whose entry is paid in premium money.
class FirstGamePopup : public Popup {
  public:
    using Callback = std::function<void(const ::Velmora::Ref<Tournament>&)>;

    Engine::Button* _verificationButton = nullptr;
    Engine::Toggle* _verificationToggle = nullptr;

    static FirstGamePopup& Create(Engine::GameObject& canvas);

    void Show(::Velmora::Ref<Tournament> selectedTournament, Callback callback);
    void SetToggle(bool state);
    void SetVerification();
    // Opacity of the confirm button (the layout's opacity group).
    float VerificationButtonAlpha() const { return _verificationButtonAlpha; }

  private:
    ::Velmora::Ref<Tournament> _selectedTournament;
    Callback _callback;
    float _verificationButtonAlpha = 1.0f;
};

}  // namespace Velmora
