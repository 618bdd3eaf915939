#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class WithdrawalCodePopup;
namespace Engine {
class Button;
class Dropdown;
class InputField;
}  // namespace Engine

// The payout details of a player without a connected payout account. Only the PayPal e-mail
// is sent; the other fields are the form's own and never leave the device.
class BankingInformationPopup : public Popup {
  public:
    static constexpr const char* kIncomplete =
        "You need to complete every field in order to withdraw.";
    static constexpr int kFirstYear = 1900;

    Engine::InputField* _firstName = nullptr;
    Engine::InputField* _lastName = nullptr;
    Engine::InputField* _payPalEmail = nullptr;
    Engine::Dropdown* _country = nullptr;
    Engine::Dropdown* _day = nullptr;
    Engine::Dropdown* _month = nullptr;
    Engine::Dropdown* _year = nullptr;
    Engine::Button* _confirmButton = nullptr;
    WithdrawalCodePopup* _codePopup = nullptr;

    // Fills the drop-downs from "countryData" and the calendar; the builder calls it once
    // the parts are wired.
    void Initialize();
    void Show(int amount);
    void SaveInformation();
    // Days of the chosen month and year, keeping the chosen day up to the month's last.
    void RefreshDays();

    int Amount() const { return _amount; }
    const std::vector<std::pair<std::string, std::string>>& Countries() const { return countries_; }

  protected:
    std::string LogTitle() const override { return "Banking information"; }
    std::string LogText() const override;

  private:
    Engine::Task<> SendInformation(std::string payPalEmail);

    std::vector<std::pair<std::string, std::string>> countries_;
    int _amount = 0;
    bool sending_ = false;
};

}  // namespace Velmora
