#pragma once

#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

namespace Engine {
class Button;
class InputField;
}  // namespace Engine

// Asks for the six-digit code mailed for a sign-up. A confirmed code raises
// OnVerificationConfirmed with the waiting screen still up for the account's creation; a
// refused one lets the player try again, with no message.
class VerificationPopup : public Popup {
  public:
    Engine::InputField* _code = nullptr;
    Engine::Button* _confirmButton = nullptr;

    void Show(int id);
    void CheckVerificationCode();
    int VerificationID() const { return _verificationID; }

  protected:
    std::string LogTitle() const override { return "Verification"; }
    std::string LogText() const override { return "enter the code"; }

  private:
    Engine::Task<> Check(int code);

    int _verificationID = -1;
    bool checking_ = false;
};

}  // namespace Velmora
