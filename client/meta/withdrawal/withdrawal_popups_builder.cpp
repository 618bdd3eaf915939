/*
 * Builds the three withdrawal popups under one canvas and connects them. Each builder lays out its
 * rows from top to bottom through an AccountPopupLayout, stores the created widgets in the popup's
 * public fields and hooks the confirm button to the popup's own method. BuildWithdrawalPopups runs
 * the builders first and sets the references between popups afterwards, when all three exist.
 */
#include "client/meta/withdrawal/withdrawal_popups_builder.hpp"

#include "client/meta/account/account_popup_layout.hpp"
#include "client/meta/withdrawal/banking_information_popup.hpp"
#include "client/meta/withdrawal/withdraw_popup.hpp"
#include "client/meta/withdrawal/withdrawal_code_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// The layout is a local helper, while the popup is a component on the layout's root object; that
// is why a reference to the popup can be returned and captured by the listeners after the layout
// is gone. The three amount labels start empty, and their pointers are kept for the popup to fill.
WithdrawPopup& BuildWithdraw(GameObject& canvas) {
    AccountPopupLayout layout(canvas, "WithdrawPopup", 480);
    auto& popup = layout.Root().AddComponent<WithdrawPopup>();
    layout.Title("Withdraw");
    layout.Note("BalanceLabel", "Cash balance", 40);
    popup._balanceText = &layout.Note("Balance", "", 50);
    layout.Note("BonusLabel", "Bonus (not withdrawable)", 40);
    popup._bonusText = &layout.Note("Bonus", "", 50);
    layout.Note("WithdrawableLabel", "Withdrawable", 40);
    popup._withdrawableText = &layout.Note("Withdrawable", "", 50);
    popup._amountInput = &layout.Field("Amount", "Amount ($10 to $100)", ContentType::Standard);
    popup._amountInput->SetCharacterLimit(8);
    // Each edit reaches the popup as raw text; the field itself is of the Standard type and limits
    // only the length, to 8 characters.
    popup._amountInput->OnValueChanged().AddListener(
        [&popup](const std::string& text) { popup.OnAmountChanged(text); });
    popup._confirmButton = &layout.Action("Confirm", "Withdraw", UiFactory::Theme().success);
    popup._confirmButton->OnClick().AddListener([&popup] { popup.Confirm(); });
    InputField::LinkInOrder({popup._amountInput}, popup._confirmButton);
    layout.Finish(popup);
    return popup;
}

// Makes a dropdown without options that takes the share of the row's width between from and to, at
// full height. Despite the name it serves any choice in a row: the country list uses it with 0 to
// 1, the whole width.
Dropdown& Calendar(GameObject& row, const std::string& name, float from, float to) {
    Dropdown& dropdown = UiFactory::CreateDropdown(name, row, {});
    UiFactory::Span(dropdown.GetGameObject(), {from, 0.0f}, {to, 1.0f});
    return dropdown;
}

BankingInformationPopup& BuildBanking(GameObject& canvas) {
    AccountPopupLayout layout(canvas, "BankingInformationPopup", 420);
    auto& popup = layout.Root().AddComponent<BankingInformationPopup>();
    layout.Title("Payout details");
    popup._firstName = &layout.Field("FirstName", "First name", ContentType::Standard);
    popup._lastName = &layout.Field("LastName", "Last name", ContentType::Standard);
    layout.Note("BirthLabel", "Date of birth (day, month, year)", 40);
    GameObject& birth = layout.Row("Birth", 90);
    // The three birth dropdowns share one row with gaps of 0.05 of its width: day ends at 0.3 and
    // month starts at 0.35, month ends at 0.62 and year starts at 0.67.
    popup._day = &Calendar(birth, "Day", 0.0f, 0.3f);
    popup._month = &Calendar(birth, "Month", 0.35f, 0.62f);
    popup._year = &Calendar(birth, "Year", 0.67f, 1.0f);
    GameObject& countryRow = layout.Row("CountryRow", 90);
    popup._country = &Calendar(countryRow, "Country", 0.0f, 1.0f);
    popup._payPalEmail = &layout.Field("PayPalEmail", "PayPal e-mail", ContentType::Email);
    popup._confirmButton = &layout.Action("Confirm", "Withdraw", UiFactory::Theme().success);
    popup._confirmButton->OnClick().AddListener([&popup] { popup.SaveInformation(); });
    // Only the text fields are linked, in the order they appear; the date and country dropdowns
    // between them are not part of the chain.
    InputField::LinkInOrder({popup._firstName, popup._lastName, popup._payPalEmail},
                            popup._confirmButton);
    layout.Finish(popup);
    // Called last, when every widget pointer of the popup has been set and the layout is finished.
    popup.Initialize();
    return popup;
}

// The message row is taller than the other popups' notes, 130 against 40 or 50, as it carries the
// server's own text, which Show sets each time.
WithdrawalCodePopup& BuildCode(GameObject& canvas) {
    AccountPopupLayout layout(canvas, "WithdrawalCodePopup", 560);
    auto& popup = layout.Root().AddComponent<WithdrawalCodePopup>();
    layout.Title("Confirm your withdrawal");
    popup._message = &layout.Note("Message", "", 130);
    popup._code = &layout.Field("Code", "Code", ContentType::Pin);
    popup._confirmButton = &layout.Action("Confirm", "Confirm", UiFactory::Theme().success);
    popup._confirmButton->OnClick().AddListener([&popup] { popup.Confirm(); });
    InputField::LinkInOrder({popup._code}, popup._confirmButton);
    layout.Finish(popup);
    return popup;
}

}  // namespace

WithdrawalPopups BuildWithdrawalPopups(GameObject& popupCanvas) {
    WithdrawalPopups popups;
    popups.withdraw = &BuildWithdraw(popupCanvas);
    popups.bankingInformation = &BuildBanking(popupCanvas);
    popups.code = &BuildCode(popupCanvas);
    // Both forms get the same code popup, since a withdrawal can be held from either of them, and
    // the withdraw form also gets the payout details form.
    popups.withdraw->_bankingInformationPopup = popups.bankingInformation;
    popups.withdraw->_codePopup = popups.code;
    popups.bankingInformation->_codePopup = popups.code;
    return popups;
}

}  // namespace Velmora
