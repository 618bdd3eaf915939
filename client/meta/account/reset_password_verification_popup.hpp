#pragma once

#include <optional>
#include <string>

#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

namespace Engine {
class Button;
class InputField;
}  // namespace Engine

// The mailed reset code and the new password, twice.
class ResetPasswordVerificationPopup : public Popup {
  public:
    Engine::InputField* _code = nullptr;
    Engine::InputField* _newPassword = nullptr;
    Engine::InputField* _newPasswordConfirm = nullptr;
    Engine::Button* _confirmButton = nullptr;

    void Show(int id);
    // The first failing check's text, or nothing when the form may be sent.
    std::optional<std::string> CheckForm() const;
    void CheckNewPassword();

  protected:
    std::string LogTitle() const override { return "Reset password"; }
    std::string LogText() const override { return "enter the code and the new password"; }

  private:
    Engine::Task<> SendReset(int code);

    int _verificationID = -1;
    bool busy_ = false;
};

}  // namespace Velmora
