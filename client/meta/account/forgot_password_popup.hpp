#pragma once

#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class ResetPasswordVerificationPopup;
namespace Engine {
class Button;
class InputField;
}  // namespace Engine

// Asks for a password-reset code for an e-mail address.
class ForgotPasswordPopup : public Popup {
  public:
    Engine::InputField* _email = nullptr;
    Engine::Button* _sendButton = nullptr;
    ResetPasswordVerificationPopup* _resetVerificationPopup = nullptr;

    void Show() override;
    void SendEmail();

  protected:
    std::string LogTitle() const override { return "Forgot password"; }
    std::string LogText() const override { return "enter the e-mail"; }

  private:
    Engine::Task<> AskForReset();

    bool busy_ = false;
};

}  // namespace Velmora
