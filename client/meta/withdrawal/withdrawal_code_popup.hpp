#pragma once

#include <string>

#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

namespace Engine {
class Button;
class InputField;
class Text;
}  // namespace Engine

// A withdrawal to a payout address the account never used waits on the server until the
// code mailed to the account's e-mail comes back; this popup asks for it. A refused code
// leaves the popup open with the server's error over it, so the player can try again.
class WithdrawalCodePopup : public Popup {
  public:
    Engine::Text* _message = nullptr;
    Engine::InputField* _code = nullptr;
    Engine::Button* _confirmButton = nullptr;

    // The server's message, and an empty code field.
    void Show(const std::string& message);
    // Ignored unless six digits are typed, and while a code is being checked.
    void Confirm();
    bool IsSending() const { return sending_; }

  protected:
    std::string LogTitle() const override { return "Withdrawal code"; }
    std::string LogText() const override;

  private:
    Engine::Task<> SendCode(int code);

    bool sending_ = false;
};

}  // namespace Velmora
