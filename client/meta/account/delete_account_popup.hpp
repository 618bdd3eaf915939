#pragma once

#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

namespace Engine {
class Button;
class OpacityGroup;
class Toggle;
}  // namespace Engine

// Deletes the registered account once the player ticks the confirmation. The device signs
// out only when the backend confirms; the first tap makes the button inert, so one request
// is sent.
class DeleteAccountPopup : public Popup {
  public:
    static constexpr float kInertOpacity = 0.5f;

    Engine::Button* _deleteButton = nullptr;
    Engine::OpacityGroup* _deleteButtonCG = nullptr;
    Engine::Toggle* _confirmToggle = nullptr;

    void Show() override;
    void SetToggle(bool state);
    void DeleteAccount();

  protected:
    std::string LogTitle() const override { return "Delete account"; }
    std::string LogText() const override { return "confirm the deletion"; }

  private:
    Engine::Task<> SendDeletion(int accountID);
    void SetButtonUsable(bool usable);

    bool deleting_ = false;
};

}  // namespace Velmora
