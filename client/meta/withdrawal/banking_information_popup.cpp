/*
 * Runs the payout form: it fills the drop-downs, keeps the list of days in step with the month and
 * year, and sends the withdrawal request. Initialize prepares the lists, Show stores the amount,
 * and SaveInformation checks the e-mail, hides the form and starts SendInformation. The sending_
 * flag turns away a second save while a request is running.
 */
#include "client/meta/withdrawal/banking_information_popup.hpp"

#include <chrono>

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/payment/dao_payment.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/withdrawal/withdrawal_outcome.hpp"
#include "client/meta/withdrawal/withdrawal_rules.hpp"
#include "engine/settings/resources.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"

namespace Velmora {

namespace {

// The year of the UTC date, which around New Year can differ from the player's local one. The
// floor to days is needed because year_month_day is built from whole days.
int ThisYear() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

// Both ends are included and the list may run down: Numbers(3, 1) steps by -1 and gives 3, 2, 1.
// Equal ends give one entry.
std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> numbers;
    const int step = from <= to ? 1 : -1;
    for (int n = from; n != to + step; n += step) numbers.push_back(std::to_string(n));
    return numbers;
}

}  // namespace

void BankingInformationPopup::Initialize() {
    countries_ = WithdrawalRules::Countries(
        Engine::Resources::Load<std::string>("countryData").value_or(""));
    if (_country) {
        std::vector<std::string> names;
        // Same order as countries_, so a drop-down index is also an index into that list.
        for (const auto& country : countries_) names.push_back(country.first);
        _country->SetOptions(std::move(names));
    }
    if (_month) _month->SetOptions(Numbers(1, 12));
    if (_year) _year->SetOptions(Numbers(ThisYear(), kFirstYear));
    // Both matter to the length of February. A second Initialize would add these listeners again.
    for (Engine::Dropdown* calendar : {_month, _year}) {
        if (calendar) calendar->OnValueChanged().AddListener([this](int) { RefreshDays(); });
    }
    RefreshDays();
}

void BankingInformationPopup::RefreshDays() {
    if (!_day) return;
    const int month = _month ? _month->Value() + 1 : 1;
    // Values are positions, and the years run down from this one: if this year is 2024, position 4
    // means 2020.
    const int year = _year ? ThisYear() - _year->Value() : ThisYear();
    const int last = WithdrawalRules::DaysInMonth(month, year);
    const int chosen = _day->Value();
    _day->SetOptions(Numbers(1, last));
    // Day 31 is position 30; in a month of 30 days it becomes min(30, 29) = 29, which is day 30.
    _day->SetValueWithoutNotify(std::min(chosen, last - 1));
}

void BankingInformationPopup::Show(int amount) {
    _amount = amount;
    Popup::Show();
}

void BankingInformationPopup::SaveInformation() {
    if (sending_) return;
    AccountFeedback::Waiting(true);
    const std::string email = _payPalEmail ? _payPalEmail->GetText() : "";
    if (email.empty()) {
        AccountFeedback::Error(kIncomplete);
        AccountFeedback::Waiting(false);
        return;
    }
    Hide();
    // The e-mail is passed by value, as the coroutine can outlive this call.
    StartCoroutine(SendInformation(email));
}

// The refresh and the waiting screen's end come whatever the reply, also with none.
Engine::Task<> BankingInformationPopup::SendInformation(std::string payPalEmail) {
    sending_ = true;
    AccountManager& accounts = AccountManager::Instance();
    const int accountID = accounts.CurrentAccount ? accounts.CurrentAccount->id : 0;
    AttributionManager::TrackEvent(AttributionEventName::CashoutRequestedEvent);
    auto reply = co_await DAOPayment::Instance().RetrieveBalanceWithInfo(
        accountID, BankingInfo::FromPayPalEmail(std::move(payPalEmail)), _amount);
    WithdrawalOutcome::Show(reply.get(), _codePopup);
    // The flag and the waiting screen are held until the account is refreshed, so no new request
    // starts on the old balance.
    co_await AccountManager::Instance().UpdateAccount(true);
    AccountFeedback::Waiting(false);
    sending_ = false;
}

std::string BankingInformationPopup::LogText() const {
    return "withdraw " + std::to_string(_amount);
}

}  // namespace Velmora
