#pragma once

namespace Velmora {

class DeleteAccountPopup;
class ForgotPasswordPopup;
class LogInPopup;
class ProfilePopup;
class ResetPasswordVerificationPopup;
class SignUpPopup;
class VerificationPopup;
namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

struct AccountPopups {
    SignUpPopup* signUp = nullptr;
    VerificationPopup* verification = nullptr;
    LogInPopup* logIn = nullptr;
    ForgotPasswordPopup* forgotPassword = nullptr;
    ResetPasswordVerificationPopup* resetPassword = nullptr;
    ProfilePopup* profile = nullptr;
    DeleteAccountPopup* deleteAccount = nullptr;
    Engine::Button* profileButton = nullptr;
};

// The account popups under the popup canvas, wired to each other, and the profile button
// that opens the profile, in the header's left slot.
AccountPopups BuildAccountPopups(Engine::GameObject& popupCanvas, Engine::GameObject& header);

}  // namespace Velmora
