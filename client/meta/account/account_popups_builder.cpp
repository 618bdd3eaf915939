/*
 * Creates the account popups as hidden widget trees under one canvas and wires them to each other
 * and to a profile button in the header. The function for each popup makes an AccountPopupLayout,
 * adds the popup component to its root, stores the widgets in the popup's fields, attaches the
 * button handlers and calls Finish. BuildAccountPopups runs them all and then fills in the links
 * between popups, which the handlers use only when a button is tapped. Handlers capture component
 * references, so a popup has to live as long as the buttons that call it.
 */
#include "client/meta/account/account_popups_builder.hpp"

#include <string>
#include <vector>

#include "client/backend/account/account_manager.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/account/account_popup_layout.hpp"
#include "client/meta/account/delete_account_popup.hpp"
#include "client/meta/account/forgot_password_popup.hpp"
#include "client/meta/account/log_in_popup.hpp"
#include "client/meta/account/password_requirements_ui.hpp"
#include "client/meta/account/profile_popup.hpp"
#include "client/meta/account/referral_checker.hpp"
#include "client/meta/account/reset_password_verification_popup.hpp"
#include "client/meta/account/show_password_button.hpp"
#include "client/meta/account/sign_up_popup.hpp"
#include "client/meta/account/verification_popup.hpp"
#include "client/meta/shared/avatar_preview.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/svg_art.hpp"
#include "engine/ui/svg_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// Both marks are required, so an indicator never has a drawing for one state and none for the
// other.
bool HasMarks() {
    return SvgArt::Drawable(PasswordRequirementsUI::kValidArt) &&
           SvgArt::Drawable(PasswordRequirementsUI::kWrongArt);
}

// The drawn valid or wrong mark of an indicator (PasswordRequirementsUI::Mark sets it).
GameObject& MarkIcon(GameObject& indicator) {
    GameObject& mark = UiFactory::CreateRect("Mark", indicator);
    mark.AddComponent<SvgImage>().SetArtName(PasswordRequirementsUI::kWrongArt);
    return mark;
}

// A password field with its show/hide button at the right.
InputField& PasswordField(AccountPopupLayout& layout, const std::string& name,
                          const std::string& placeholder) {
    // The row carries the height for the column; field and button are then placed in it by
    // fractions, 0 to 0.78 and 0.8 to 1, with 2% of the width between them.
    GameObject& row = layout.Row(name + "Row", 100);
    InputField& field = UiFactory::CreateInputField(name, row, placeholder);
    AccountPopupLayout::Frame(field);
    UiFactory::Span(field.GetGameObject(), {0.0f, 0.0f}, {0.78f, 1.0f});
    field.SetContentType(ContentType::Password);
    Button& toggle = UiFactory::CreateButton(name + "Show", row, ShowPasswordButton::kShowSign,
                                             UiFactory::Theme().track);
    UiFactory::Span(toggle.GetGameObject(), {0.8f, 0.0f}, {1.0f, 1.0f});
    auto& show = toggle.GetGameObject().AddComponent<ShowPasswordButton>();
    show._input = &field;
    show._image = toggle.GetGameObject().GetComponentInChildren<Engine::Text>();
    // The icon is added only when both drawings exist, one for each state; otherwise the button
    // keeps its text sign.
    if (SvgArt::Drawable(ShowPasswordButton::kShowArt) &&
        SvgArt::Drawable(ShowPasswordButton::kHideArt)) {
        GameObject& eye = UiFactory::CreateRect("Eye", toggle.GetGameObject());
        eye.GetComponent<RectTransform>()->SetStretch({8, 8}, {8, 8});
        show._icon = &eye.AddComponent<SvgImage>();
    }
    // show refers to a component on the button's own object, so the handler lives no longer than
    // what it uses.
    toggle.OnClick().AddListener([&show] { show.SwitchInputType(); });
    return field;
}

// Adds the rules row for a password field. Rows stack in call order, so it must be called right
// after the field to appear beneath it, and the field has to exist because the rules component
// keeps its address.
void BuildRequirements(AccountPopupLayout& layout, InputField& password) {
    GameObject& panel = layout.Row("PasswordRequirements", 60);
    auto& rules = panel.AddComponent<PasswordRequirementsUI>();
    rules._panel = &panel;
    rules._input = &password;
    // labels and indicators run in parallel: the text at i belongs to the indicator at i. A new
    // rule needs an entry in both, and the loop's 5 and the 0.2 step have to follow.
    const char* labels[] = {"8-35", "a-z", "A-Z", "0-9", "!?#"};
    Image** indicators[] = {&rules._lengthIndicator, &rules._lowerIndicator, &rules._upperIndicator,
                            &rules._numberIndicator, &rules._specialIndicator};
    for (int i = 0; i < 5; ++i) {
        Image& dot = UiFactory::CreatePanel(labels[i], panel, rules._wrongSprite, 12);
        // Five equal slots of 0.2 with a margin of 0.01 at each side: i = 2 spans 0.41 to 0.59.
        UiFactory::Span(dot.GetGameObject(), {i * 0.2f + 0.01f, 0.0f}, {i * 0.2f + 0.19f, 1.0f});
        Engine::Text& label = UiFactory::CreateText("Label", dot.GetGameObject(), labels[i], 30,
                                                    UiFactory::Theme().text);
        if (HasMarks()) {
            label.GetGameObject().GetComponent<RectTransform>()->SetStretch({40, 0}, {0, 0});
            MarkIcon(dot.GetGameObject())
                .GetComponent<RectTransform>()
                ->SetFixed({0, 0.5f}, {40, 40}, {26, 0});
        }
        *indicators[i] = &dot;
    }
    // Comes after the panel, the input and all five indicators are set, so Bind finds every one of
    // them filled.
    rules.Bind();
    panel.SetActive(false);
}

// A toggle with the link to its page beside it.
Toggle& AgreementRow(AccountPopupLayout& layout, const std::string& name, const std::string& label,
                     const std::string& page) {
    GameObject& row = layout.Row(name + "Row", 80);
    Toggle& toggle = AccountPopupLayout::Checkbox(row, name, label);
    // Replaces the fixed size that Checkbox set and leaves the right-hand 28% of the row for the
    // link.
    UiFactory::Span(toggle.GetGameObject(), {0.0f, 0.0f}, {0.7f, 1.0f});
    Button& link = UiFactory::CreateButton(name + "Link", row, "Read", UiFactory::Theme().track);
    UiFactory::Span(link.GetGameObject(), {0.72f, 0.0f}, {1.0f, 1.0f});
    // page is copied: the parameter refers to the caller's temporary string, which is gone long
    // before a tap.
    link.OnClick().AddListener([page] { SignUpPopup::OpenWebPage(SignUpPopup::PageUrl(page)); });
    return toggle;
}

VerificationPopup& BuildVerification(GameObject& canvas) {
    // The inset follows the height of the rows: here 80 + 50 + 100 + 110 + 110 = 450 units, close
    // button included, against 1020 units and an inset of 110 in BuildSignUp. A row added to a
    // popup calls for a smaller inset.
    AccountPopupLayout layout(canvas, "VerificationPopup", 600);
    auto& popup = layout.Root().AddComponent<VerificationPopup>();
    layout.Title("Verification");
    layout.Note("Hint", "Enter the 6-digit code we e-mailed you.");
    popup._code = &layout.Field("Code", "Code", ContentType::Pin);
    popup._confirmButton = &layout.Action("Confirm", "Confirm", UiFactory::Theme().success);
    popup._confirmButton->OnClick().AddListener([&popup] { popup.CheckVerificationCode(); });
    // Lists the inputs in their on-screen order and ends with the button, so a field added to the
    // popup has to be added here too.
    InputField::LinkInOrder({popup._code}, popup._confirmButton);
    layout.Finish(popup);
    return popup;
}

SignUpPopup& BuildSignUp(GameObject& canvas) {
    AccountPopupLayout layout(canvas, "SignUpPopup", 110);
    auto& popup = layout.Root().AddComponent<SignUpPopup>();
    layout.Title("Sign up");
    popup._email = &layout.Field("Email", "E-mail", ContentType::Email);
    popup._username = &layout.Field("Username", "Username", ContentType::Standard);
    popup._password = &PasswordField(layout, "Password", "Password");
    // The rules watch the first password only; the confirmation field has no rules row.
    BuildRequirements(layout, *popup._password);
    popup._confirmPassword = &PasswordField(layout, "ConfirmPassword", "Confirm password");
    GameObject& referralRow = layout.Row("ReferralRow", 100);
    popup._referral = &UiFactory::CreateInputField("Referral", referralRow, "Referral code");
    AccountPopupLayout::Frame(*popup._referral);
    UiFactory::Span(popup._referral->GetGameObject(), {0.0f, 0.0f}, {0.85f, 1.0f});
    Image& icon = UiFactory::CreatePanel("ReferralCheck", referralRow, {1, 1, 1, 1}, 30);
    UiFactory::Span(icon.GetGameObject(), {0.88f, 0.1f}, {0.98f, 0.9f});
    if (HasMarks()) MarkIcon(icon.GetGameObject());
    // Hidden from the start, so no verdict shows beside a code that has not been checked.
    icon.GetGameObject().SetActive(false);
    popup._TOSToggle = &AgreementRow(layout, "TermsOfService", "I accept the terms", "terms");
    popup._PPToggle =
        &AgreementRow(layout, "PrivacyPolicy", "I accept the privacy policy", "privacy");
    popup._signupButton = &layout.Action("SignUp", "Sign up", UiFactory::Theme().success);
    popup._signupButton->OnClick().AddListener([&popup] { popup.SignUp(); });
    // The checker sits on the referral row but also needs the sign-up button, so it is added only
    // once that button exists, further down than the row itself.
    auto& referral = referralRow.AddComponent<ReferralChecker>();
    referral._input = popup._referral;
    referral._checkIcon = &icon;
    referral._signupButton = popup._signupButton;
    referral.Bind();
    InputField::LinkInOrder(
        {popup._email, popup._username, popup._password, popup._confirmPassword, popup._referral},
        popup._signupButton);
    layout.Finish(popup);
    return popup;
}

ResetPasswordVerificationPopup& BuildReset(GameObject& canvas) {
    AccountPopupLayout layout(canvas, "ResetPasswordVerificationPopup", 420);
    auto& popup = layout.Root().AddComponent<ResetPasswordVerificationPopup>();
    layout.Title("Reset password");
    popup._code = &layout.Field("Code", "Code", ContentType::Pin);
    popup._newPassword = &PasswordField(layout, "NewPassword", "New password");
    // Called between the two password fields, so the rules appear under the one they judge.
    BuildRequirements(layout, *popup._newPassword);
    popup._newPasswordConfirm = &PasswordField(layout, "NewPasswordConfirm", "Confirm password");
    popup._confirmButton = &layout.Action("Confirm", "Change password", UiFactory::Theme().success);
    popup._confirmButton->OnClick().AddListener([&popup] { popup.CheckNewPassword(); });
    InputField::LinkInOrder({popup._code, popup._newPassword, popup._newPasswordConfirm},
                            popup._confirmButton);
    layout.Finish(popup);
    return popup;
}

ForgotPasswordPopup& BuildForgot(GameObject& canvas) {
    AccountPopupLayout layout(canvas, "ForgotPasswordPopup", 620);
    auto& popup = layout.Root().AddComponent<ForgotPasswordPopup>();
    layout.Title("Forgot password?");
    popup._email = &layout.Field("Email", "E-mail", ContentType::Email);
    popup._sendButton = &layout.Action("Send", "Send me a code", UiFactory::Theme().success);
    popup._sendButton->OnClick().AddListener([&popup] { popup.SendEmail(); });
    InputField::LinkInOrder({popup._email}, popup._sendButton);
    layout.Finish(popup);
    return popup;
}

LogInPopup& BuildLogIn(GameObject& canvas) {
    AccountPopupLayout layout(canvas, "LogInPopup", 480);
    auto& popup = layout.Root().AddComponent<LogInPopup>();
    layout.Title("Log in");
    popup._email = &layout.Field("Email", "E-mail", ContentType::Email);
    popup._password = &PasswordField(layout, "Password", "Password");
    popup._loginButton = &layout.Action("LogIn", "Log in", UiFactory::Theme().success);
    popup._loginButton->OnClick().AddListener([&popup] { popup.LogIn(); });
    // Made after the log-in button, so it sits below it. It is left out of LinkInOrder, whose
    // chain ends on the log-in button.
    Button& forgotButton = layout.Action("Forgot", "Forgot password?", UiFactory::Theme().track);
    forgotButton.OnClick().AddListener([&popup] { popup.ForgotPassword(); });
    InputField::LinkInOrder({popup._email, popup._password}, popup._loginButton);
    layout.Finish(popup);
    return popup;
}

DeleteAccountPopup& BuildDeletion(GameObject& canvas) {
    AccountPopupLayout layout(canvas, "DeleteAccountPopup", 560);
    auto& popup = layout.Root().AddComponent<DeleteAccountPopup>();
    layout.Title("Delete account");
    layout.Note("Warning", "Your account and its name go for good.", 90);
    popup._confirmToggle = &layout.Check("Confirm", "I want to delete my account");
    popup._deleteButton = &layout.Action("Delete", "Delete account", UiFactory::Theme().danger);
    // Sits on the button's own object, so one opacity value covers the button and its label.
    popup._deleteButtonCG = &popup._deleteButton->GetGameObject().AddComponent<OpacityGroup>();
    // Checkbox set the off state before this listener existed, so building the popup does not call
    // SetToggle; it runs when the box changes.
    popup._confirmToggle->OnValueChanged().AddListener([&popup](bool on) { popup.SetToggle(on); });
    popup._deleteButton->OnClick().AddListener([&popup] { popup.DeleteAccount(); });
    layout.Finish(popup);
    return popup;
}

// A button group in a row of its own: shown or hidden as one.
GameObject& ButtonGroup(AccountPopupLayout& layout, const std::string& name) {
    GameObject& row = layout.Row(name, 110);
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetControlChildCrossSize(true);
    group.SetSpacing(20);
    return row;
}

Button& GroupButton(GameObject& group, const std::string& name, const std::string& label,
                    Color color) {
    Button& button = UiFactory::CreateButton(name, group, label, color);
    // Two buttons of 430 and the gap of 20 make 880 units; the height is left to the group, which
    // sizes its children across.
    button.GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(430, -1);
    return button;
}

ProfilePopup& BuildProfile(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    AccountPopupLayout layout(canvas, "ProfilePopup", 420);
    auto& popup = layout.Root().AddComponent<ProfilePopup>();
    // The title and the three notes are created without text and kept in the popup's fields, for
    // it to fill in.
    popup._username = &layout.Title("");
    popup._hardCurrencyTotal = &layout.Note("HardCurrencyTotal", "", 60);
    popup._softCurrencyTotal = &layout.Note("SoftCurrencyTotal", "", 60);
    popup._totalWin = &layout.Note("TotalWin", "", 60);
    // Both button groups are built and neither is hidden here, which leaves the choice between
    // guest and registered buttons to the popup.
    popup._guestAccountButtons = &ButtonGroup(layout, "GuestAccountButtons");
    Button& signUp = GroupButton(*popup._guestAccountButtons, "SignUp", "Sign up", theme.success);
    Button& logIn = GroupButton(*popup._guestAccountButtons, "LogIn", "Log in", theme.primary);
    popup._signUpAccountButtons = &ButtonGroup(layout, "SignUpAccountButtons");
    Button& logOut = GroupButton(*popup._signUpAccountButtons, "LogOut", "Log out", theme.primary);
    Button& remove =
        GroupButton(*popup._signUpAccountButtons, "DeleteAccount", "Delete account", theme.danger);
    popup._customizationButton = &layout.Action("Customization", "Customise", theme.accent);
    // The popups these handlers open do not exist yet, since BuildProfile runs first. Each handler
    // reads its pointer through popup at tap time, after BuildAccountPopups has set it; copying
    // the pointer into the lambda here would keep the value from before.
    signUp.OnClick().AddListener([&popup] { popup._signUpPopup->Show(); });
    logIn.OnClick().AddListener([&popup] { popup._logInPopup->Show(); });
    logOut.OnClick().AddListener([&popup] { popup.Logout(); });
    remove.OnClick().AddListener([&popup] { popup._deleteAccountPopup->Show(); });
    popup._customizationButton->OnClick().AddListener([&popup] { popup.OpenCustomization(); });
    layout.Finish(popup);
    return popup;
}

// The player's own look in the header, following what is equipped; a tap opens the profile.
Button& BuildProfileButton(GameObject& header, ProfilePopup& profile) {
    Button& button =
        UiFactory::CreateButton("ProfileButton", header, "Profile", UiFactory::Theme().panel);
    UiFactory::Span(button.GetGameObject(), {0.01f, 0.05f}, {0.13f, 0.95f});
    // The word stays for a reader of the tree; the look is what shows.
    button.GetGameObject().GetComponentInChildren<Engine::Text>()->GetGameObject().SetActive(false);
    GameObject& avatar = UiFactory::CreateRect("Avatar", button.GetGameObject());
    avatar.GetComponent<RectTransform>()->SetStretch({6, 6}, {6, 6});
    AvatarPreview& look = AvatarPreview::Create(avatar, true);
    // The layers lie over the button, so with raycasts on they would take the tap meant for it. A
    // layer may be null and is then passed over.
    for (Engine::Image* layer :
         {look._background, look._borderBack, look._avatar, look._borderFront})
        if (layer) layer->SetRaycastTarget(false);
    button.OnClick().AddListener([&profile] { profile.Show(); });
    return button;
}

}  // namespace

AccountPopups BuildAccountPopups(GameObject& popupCanvas, GameObject& header) {
    // Later siblings draw over earlier ones: each popup comes after the one that opens it.
    AccountPopups popups;
    // The profile leads to sign-up, log-in and deletion, sign-up to verification, log-in to the
    // forgotten password and that to the reset. The calls follow these paths, so a new popup goes
    // below its opener.
    popups.profile = &BuildProfile(popupCanvas);
    popups.signUp = &BuildSignUp(popupCanvas);
    popups.verification = &BuildVerification(popupCanvas);
    popups.logIn = &BuildLogIn(popupCanvas);
    popups.forgotPassword = &BuildForgot(popupCanvas);
    popups.resetPassword = &BuildReset(popupCanvas);
    popups.deleteAccount = &BuildDeletion(popupCanvas);
    // Linked only now, because in this order an opener is built before the popup it points to.
    popups.signUp->_verificationPopup = popups.verification;
    popups.logIn->_forgotPasswordPopup = popups.forgotPassword;
    popups.forgotPassword->_resetVerificationPopup = popups.resetPassword;
    popups.profile->_signUpPopup = popups.signUp;
    popups.profile->_logInPopup = popups.logIn;
    popups.profile->_deleteAccountPopup = popups.deleteAccount;
    popups.profileButton = &BuildProfileButton(header, *popups.profile);
    // Replaces any handler set before. It captures nothing, so it does not depend on these popups
    // staying alive, and Error falls back to the log when no information popup is there.
    AccountManager::Instance().onSessionEnded = [] {
        AccountFeedback::Error(AccountFeedback::kSessionEnded);
    };
    return popups;
}

}  // namespace Velmora
