#pragma once

#include <string>

#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class BankingInformationPopup;
class WithdrawalCodePopup;
namespace Engine {
class Button;
class InputField;
class Text;
}  // namespace Engine

// The cash balance, its bonus and what can be withdrawn, with the amount to withdraw. A
// player with a connected payout account is paid there; any other goes on to the PayPal
// form. The server has the last word on every amount.
class WithdrawPopup : public Popup {
  public:
    Engine::Text* _balanceText = nullptr;
    Engine::Text* _bonusText = nullptr;
    Engine::Text* _withdrawableText = nullptr;
    Engine::InputField* _amountInput = nullptr;
    Engine::Button* _confirmButton = nullptr;
    BankingInformationPopup* _bankingInformationPopup = nullptr;
    WithdrawalCodePopup* _codePopup = nullptr;

    void Show() override;
    // Above the cash balance, the input becomes the balance's whole part (without a change
    // notice); anything else is left as typed.
    void OnAmountChanged(const std::string& text);
    // Ignored unless the input is a whole number within the limits.
    void Confirm();
    int Amount() const { return _amount; }
    bool IsSending() const { return sending_; }

  protected:
    std::string LogTitle() const override { return "Withdraw"; }
    std::string LogText() const override;

  private:
    void CheckStripeAccount();
    Engine::Task<> SendWithdrawRequest();

    int _amount = 0;
    bool sending_ = false;
};

}  // namespace Velmora
