#pragma once

#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class ForgotPasswordPopup;
namespace Engine {
class Button;
class InputField;
}  // namespace Engine

// Logs a registered account in over the device's guest, which stays stored so a log-out
// brings it back. A refusal never shows the server's own words.
class LogInPopup : public Popup {
  public:
    Engine::InputField* _email = nullptr;
    Engine::InputField* _password = nullptr;
    Engine::Button* _loginButton = nullptr;
    ForgotPasswordPopup* _forgotPasswordPopup = nullptr;

    static std::string FieldError();
    static std::string UserError();

    void LogIn();
    void ForgotPassword();

  protected:
    std::string LogTitle() const override { return "Log in"; }
    std::string LogText() const override { return "the log-in form"; }

  private:
    Engine::Task<> SendLogIn();

    bool busy_ = false;
};

}  // namespace Velmora
