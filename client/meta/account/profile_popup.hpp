#pragma once

#include <functional>
#include <string>

#include "client/ui/popup.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

struct Account;
class DeleteAccountPopup;
class LogInPopup;
class SignUpPopup;
namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

// The player's name and totals, with "Sign up" and "Log in" for a guest, or "Log out" and
// "Delete account" (and the customisation button) for a registered player. One shared
// instance: ProfilePopup::Instance()->Show().
class ProfilePopup : public Popup {
  public:
    static ProfilePopup* Instance() { return instance_.Get(); }

    Engine::Text* _username = nullptr;
    Engine::GameObject* _guestAccountButtons = nullptr;
    Engine::GameObject* _signUpAccountButtons = nullptr;
    Engine::Button* _customizationButton = nullptr;
    Engine::Text* _hardCurrencyTotal = nullptr;
    Engine::Text* _softCurrencyTotal = nullptr;
    Engine::Text* _totalWin = nullptr;
    SignUpPopup* _signUpPopup = nullptr;
    LogInPopup* _logInPopup = nullptr;
    DeleteAccountPopup* _deleteAccountPopup = nullptr;

    // What the customisation button opens (the shop sets it).
    void SetCustomizationAction(std::function<void()> action) {
        customization_ = std::move(action);
    }
    void OpenCustomization();

    void Show() override;
    void OnAccountUpdated(Account* account);
    void Logout();
    bool IsLoggingOut() const { return loggingOut_; }

    // "Guest_{id}", or the login shown as written (never as markup).
    static std::string DisplayName(const Account& account);
    // The shortest decimal form, no grouping.
    static std::string GeneralNumber(float value);

    void Awake() override;
    void OnDestroy() override;

  protected:
    std::string LogTitle() const override { return "Profile"; }
    std::string LogText() const override;

  private:
    Engine::Task<> SendLogout();

    static Engine::SceneSingleton<ProfilePopup> instance_;
    std::function<void()> customization_;
    bool loggingOut_ = false;
};

}  // namespace Velmora
