#pragma once

#include <string>

#include "client/ui/popup.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class VerificationPopup;
namespace Engine {
class Button;
class InputField;
class Toggle;
}  // namespace Engine

// Turns the current guest into a registered account: the form is checked in a fixed order
// (the first failing check is shown and the form keeps what was typed), a code is mailed and
// confirmed, then the guest is converted. One shared instance: any screen opens it with
// SignUpPopup::Instance()->Show().
class SignUpPopup : public Popup {
  public:
    static SignUpPopup* Instance() { return instance_.Get(); }

    Engine::InputField* _email = nullptr;
    Engine::InputField* _username = nullptr;
    Engine::InputField* _password = nullptr;
    Engine::InputField* _confirmPassword = nullptr;
    Engine::InputField* _referral = nullptr;
    Engine::Toggle* _TOSToggle = nullptr;
    Engine::Toggle* _PPToggle = nullptr;
    Engine::Button* _signupButton = nullptr;
    VerificationPopup* _verificationPopup = nullptr;

    static std::string FieldError();
    static std::string UsernameError();
    static std::string ValidEmailError();
    static std::string PasswordSecurityError();
    static std::string ConfirmPasswordError();
    static std::string TosError();
    static std::string PpError();

    // The first failing check's text, or nothing when the form may ask for a code.
    std::optional<std::string> CheckForm() const;
    void SignUp();
    void OnVerificationConfirmed();
    // The terms and the privacy pages of the configured server.
    static void OpenWebPage(const std::string& url);
    static void OpenNormalWebPage(const std::string& url);
    static std::string PageUrl(const std::string& page);

    void Awake() override;
    void OnDestroy() override;

  protected:
    std::string LogTitle() const override { return "Sign up"; }
    std::string LogText() const override { return "the sign-up form"; }

  private:
    Engine::Task<> AskForCode();
    Engine::Task<> CreateAccount();

    static Engine::SceneSingleton<SignUpPopup> instance_;
    bool busy_ = false;
};

}  // namespace Velmora
