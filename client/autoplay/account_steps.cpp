/*
 * Drives the account screens through simulated taps and typing, as a queue of named steps built
 * once from the options. A frame hook runs the current step until it returns true and then moves
 * on, so a step is a small poll that looks up its popup afresh, nudges the UI and checks the
 * outcome. Values known only later, such as mailed codes, pass between steps through shared
 * strings. Steps also share the typing flag, the outbox and log offsets and the time of the last
 * progress, which makes their order matter. Results go to standard output as JSON lines, and a
 * timeout or a missing mail ends the run with an error code.
 */
#include "client/autoplay/account_steps.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/account_rules.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/account/delete_account_popup.hpp"
#include "client/meta/account/forgot_password_popup.hpp"
#include "client/meta/account/log_in_popup.hpp"
#include "client/meta/account/profile_popup.hpp"
#include "client/meta/account/reset_password_verification_popup.hpp"
#include "client/meta/account/sign_up_popup.hpp"
#include "client/meta/account/verification_popup.hpp"
#include "client/ui/information_popup.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/text_input.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"

namespace Velmora {

using Engine::Button;
using Engine::InputField;

namespace {

std::string Lower(std::string text) {
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

ProfilePopup* Profile() {
    return ProfilePopup::Instance();
}

// The profile's log-in popup; none before the profile was first opened.
LogInPopup* LogInForm() {
    ProfilePopup* profile = Profile();
    return profile ? profile->_logInPopup : nullptr;
}

// A popup that is still playing its closing counts as hidden, so steps neither tap into it nor
// take it for open. Null counts as hidden too.
bool Shown(const Popup* popup) {
    return popup && popup->GetGameObject().ActiveSelf() && !popup->IsClosing();
}

// Gives null when the root, the child or the button is missing or inactive. Steps take that as
// "not yet" and ask again on a later frame.
Button* ButtonIn(Engine::GameObject* root, std::string_view path) {
    if (!root || !root->ActiveInHierarchy()) return nullptr;
    Engine::GameObject* object = root->FindChild(path);
    if (!object || !object->ActiveInHierarchy()) return nullptr;
    return object->GetComponent<Button>();
}

}  // namespace

std::string AccountSteps::DefaultUsername(const std::string& email) {
    std::string name;
    for (char c : email.substr(0, email.find('@'))) {
        bool allowed =
            std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
        if (allowed) name += c;
    }
    name = name.substr(0, 20);
    while (name.size() < 3) name += '_';
    // A name the rules still refuse gets a leading letter. Keeping only 19 characters of the old
    // name holds the total at 20.
    if (!AccountRules::IsValidUsername(name)) name = "p" + name.substr(0, 19);
    return name;
}

// Reads the outbox as one JSON object per line, starting at a byte offset so that older mail is
// ignored. Addresses compare without regard to case, and the last match wins, so a mail sent again
// replaces the earlier code. A missing file or no match gives no value, and the caller can simply
// poll.
std::optional<int> AccountSteps::CodeFor(const std::filesystem::path& outbox,
                                         const std::string& address, std::uintmax_t offset) {
    std::ifstream in(outbox);
    if (!in) return std::nullopt;
    in.seekg(static_cast<std::streamoff>(offset));
    std::optional<int> code;
    const std::string wanted = Lower(address);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a line that is not valid JSON yields a discarded value, which the
        // object test below skips. A half-written last line therefore does no harm and is read
        // again on the next poll.
        auto mail = nlohmann::json::parse(line, nullptr, false);
        if (!mail.is_object() || Lower(mail.value("to", "")) != wanted) continue;
        const auto& value = mail["code"];
        if (value.is_number_integer()) code = value.get<int>();
        if (value.is_string()) code = std::atoi(value.get<std::string>().c_str());
    }
    return code;
}

AccountSteps::AccountSteps() {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Subscribe(
        this, &AccountSteps::OnToggleWaitingScreen);
}

// Must mirror the subscription in the constructor, or the event would keep calling a destroyed
// object.
AccountSteps::~AccountSteps() {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Unsubscribe(
        this, &AccountSteps::OnToggleWaitingScreen);
}

// Counts only the moments when the waiting screen goes away. TapAndSettle compares this count
// before and after a tap to learn that the request or check behind it has ended.
void AccountSteps::OnToggleWaitingScreen(bool shown) {
    if (!shown) ++waitingReleases_;
}

// Options must be stored before planning, because the plan reads them. With nothing to do no hook
// is added and the run never reports or quits. The hook captures this object, so it has to live as
// long as the engine may call the hook. The overall timeout starts counting here, including the
// time spent waiting for readiness.
void AccountSteps::Install(Engine::Engine& engine, AccountStepOptions options) {
    options_ = std::move(options);
    Plan();
    if (steps_.empty()) return;
    started_ = std::chrono::steady_clock::now();
    actionSince_ = started_;
    engine.AddPhaseHook(Engine::FramePhase::Housekeeping, [this] { WatchFrame(); });
}

// The order lets one run chain the parts: sign-up leaves a registered account for log-out, log-out
// leaves the guest that the error cases and log-in need, and deletion comes last because it
// removes the account the others use.
void AccountSteps::Plan() {
    if (options_.signUpEmail) PlanSignUp();
    if (options_.logOut) PlanLogOut();
    if (options_.accountErrors) PlanErrors();
    if (options_.logInEmail) PlanLogIn();
    if (options_.resetPassword) PlanReset();
    if (options_.deleteAccount) PlanDeletion();
}

// Adds a step that only watches. It has no time limit of its own, so a condition that never comes
// true ends in the overall timeout, which names this step.
void AccountSteps::WaitFor(const std::string& what, std::function<bool()> done) {
    steps_.push_back({what, std::move(done)});
}

// Waits for the screen to settle before asking for the picture, and keeps asking until the
// callback accepts. Without a callback no step is added at all.
void AccountSteps::Picture(const std::string& name) {
    if (!options_.picture) return;
    steps_.push_back({"picture " + name, [this, name] {
                          // Unscaled time keeps the wait running even when game time is slowed or
                          // paused.
                          const double now = Engine::Time::UnscaledTime();
                          if (pictureSince_ < 0.0) pictureSince_ = now;
                          if (now - pictureSince_ < kPictureSettleSeconds) return false;
                          if (!options_.picture(name)) return false;
                          // A negative value means the wait has not begun. Resetting it gives the
                          // next picture a full wait of its own.
                          pictureSince_ = -1.0;
                          return true;
                      }});
}

// Photographs the filled form twice, with the password masked and then shown, and masks it again
// so the form is left as it was found. It adds steps only when pictures are wanted and relies on
// the sign-up form being open.
void AccountSteps::PictureSignUpForm() {
    if (!options_.picture) return;
    auto form = [] { return SignUpPopup::Instance(); };
    steps_.push_back({"focus the password", [this, form] {
                          InputField* field = form()->_password;
                          if (field->IsFocused()) return true;
                          tapper_.TapWhenSettled(field->GetGameObject());
                          return false;
                      }});
    Picture("21-sign-up-filled");
    auto show = [form] {
        return ButtonIn(&form()->GetGameObject(), "Window/PasswordRow/PasswordShow");
    };
    TapButton("show the password", show);
    WaitFor("the password shown", [form] { return !form()->_password->PasswordMask(); });
    Picture("22-sign-up-password-shown");
    TapButton("mask the password", show);
    WaitFor("the password masked", [form] { return form()->_password->PasswordMask(); });
}

// The button comes from a function because its popup may not exist while the plan is being built.
// The step is done once the tapper accepts the tap; what the tap brings about is for a following
// step to wait for.
void AccountSteps::TapButton(const std::string& what, std::function<Button*()> button) {
    steps_.push_back({what, [this, button = std::move(button)] {
                          Button* target = button();
                          return target && tapper_.TapWhenSettled(*target);
                      }});
}

// Works over several frames: first tap the field until it has focus, then send the keys once, then
// wait until the field holds exactly the wanted text. If the field alters or refuses a character,
// the texts never match and the step runs into the overall timeout.
void AccountSteps::Type(const std::string& what, std::function<InputField*()> field,
                        std::string text) {
    steps_.push_back({what, [this, field = std::move(field), text = std::move(text)] {
                          InputField* target = field();
                          if (!target || !target->GetGameObject().ActiveInHierarchy()) return false;
                          if (!target->IsFocused()) {
                              tapper_.TapWhenSettled(target->GetGameObject());
                              return false;
                          }
                          if (!typed_) {
                              // Select all and backspace remove what an earlier case left in the
                              // field, so the same step can refill a form or, with an empty text,
                              // clear it.
                              injector_.PressKey(Engine::TextKey::A, Engine::kCtrlModifier);
                              injector_.PressBackspace();
                              injector_.TypeText(text);
                              // Remembers across frames that the keys were sent; without it they
                              // would be sent again on each run. All typing steps share the flag,
                              // so it must be cleared before the step ends.
                              typed_ = true;
                              return false;
                          }
                          if (target->GetText() != text) return false;
                          typed_ = false;
                          target->DeactivateInputField();
                          return true;
                      }});
}

// Finishes at once if the profile is already open. The tap's own result is ignored, because only
// the popup showing counts, and the tap is repeated until it does.
void AccountSteps::OpenProfile() {
    steps_.push_back({"open the profile", [this] {
                          if (Shown(Profile())) return true;
                          if (Button* button = UiTapper::ShownButton("ProfileButton"))
                              tapper_.TapWhenSettled(*button);
                          return false;
                      }});
    WaitFor("the profile shown", [] { return Shown(Profile()); });
}

// Plans the whole registration, from the profile through the form and the mailed code to the new
// account. The option values are copied into the steps, while popups are looked up when a step
// runs.
void AccountSteps::PlanSignUp() {
    const std::string email = *options_.signUpEmail;
    const std::string username = options_.username.value_or(DefaultUsername(email));
    const std::string password = options_.password;
    OpenProfile();
    Picture("20-profile-guest");
    TapButton("tap Sign up", [] {
        return ButtonIn(&Profile()->GetGameObject(), "Window/GuestAccountButtons/SignUp");
    });
    WaitFor("the sign-up form", [] { return Shown(SignUpPopup::Instance()); });
    auto form = [] { return SignUpPopup::Instance(); };
    Type(
        "type the e-mail", [form] { return form()->_email; }, email);
    Type(
        "type the username", [form] { return form()->_username; }, username);
    Type(
        "type the password", [form] { return form()->_password; }, password);
    Type(
        "type the confirmation", [form] { return form()->_confirmPassword; }, password);
    if (options_.referral)
        Type(
            "type the referral", [form] { return form()->_referral; }, *options_.referral);
    for (const char* agreement : {"TermsOfService", "PrivacyPolicy"}) {
        // For the terms this gives "Window/TermsOfServiceRow/TermsOfService".
        std::string path = std::string("Window/") + agreement + "Row/" + agreement;
        steps_.push_back({std::string("tick ") + agreement, [this, form, path] {
                              Engine::GameObject* toggle = form()->GetGameObject().FindChild(path);
                              if (!toggle) return false;
                              // The state is checked before tapping, since another tap on a ticked
                              // box would untick it.
                              if (toggle->GetComponent<Engine::Toggle>()->IsOn()) return true;
                              tapper_.TapWhenSettled(*toggle);
                              return false;
                          }});
    }
    PictureSignUpForm();
    // Has to come before the tap: afterwards the new mail might already be in the file, and its
    // code would be skipped.
    NoteOutbox();
    TapButton("tap Sign up", [form] { return form()->_signupButton; });
    WaitFor("the code popup", [] {
        VerificationPopup* code = SignUpPopup::Instance()->_verificationPopup;
        return Shown(code);
    });
    Picture("23-verification");
    // Empty while the plan is built; the reading step fills it and the typing step uses it later,
    // so both hold the same string.
    auto code = std::make_shared<std::string>();
    steps_.push_back({"read the mailed code", [this, email, code] {
                          if (auto found = CodeFor(options_.outbox, email, outboxOffset_)) {
                              *code = std::to_string(*found);
                              return true;
                          }
                          // Measured from the end of the previous step, here the code popup being
                          // shown. On timeout Finish marks the run as done, so returning false
                          // does not lead to another try.
                          auto waited = std::chrono::steady_clock::now() - actionSince_;
                          if (waited > std::chrono::duration<double>(kCodeWaitSeconds))
                              Finish(kFailed, "no code in the outbox for the sign-up");
                          return false;
                      }});
    steps_.push_back({"type the code", [this, form, code] {
                          InputField* field = form()->_verificationPopup->_code;
                          if (!field->IsFocused()) {
                              tapper_.TapWhenSettled(field->GetGameObject());
                              return false;
                          }
                          // Nothing is cleared first, so the field has to be empty when this step
                          // begins, or the comparison below would not match.
                          if (!typed_) {
                              injector_.TypeText(*code);
                              typed_ = true;
                              return false;
                          }
                          if (field->GetText() != *code) return false;
                          typed_ = false;
                          field->DeactivateInputField();
                          return true;
                      }});
    TapButton("confirm the code", [form] { return form()->_verificationPopup->_confirmButton; });
    WaitFor("the account created", [] { return !AccountManager::Instance().IsGuest(); });
    // The account can change before the form is gone. Waiting for both keeps the next step from
    // tapping while the form is still in the way.
    WaitFor("the form closed", [] { return !Shown(SignUpPopup::Instance()); });
    if (options_.picture) {
        OpenProfile();
        Picture("24-profile-registered");
    }
    steps_.push_back({"report", [this] {
                          Report("sign-up");
                          return true;
                      }});
}

// Expects a signed-in account, because the log-out button is looked up in the group of buttons for
// registered accounts. It ends once the manager reports the guest again.
void AccountSteps::PlanLogOutSteps() {
    OpenProfile();
    TapButton("tap Log out", [] {
        return ButtonIn(&Profile()->GetGameObject(), "Window/SignUpAccountButtons/LogOut");
    });
    WaitFor("the guest back", [] { return AccountManager::Instance().IsGuest(); });
}

void AccountSteps::PlanLogOut() {
    // Both conditions are tested because the current account can still be null while the game
    // starts up.
    WaitFor("a registered account", [] {
        return AccountManager::Instance().CurrentAccount && !AccountManager::Instance().IsGuest();
    });
    PlanLogOutSteps();
    steps_.push_back({"report", [this] {
                          Report("log-out");
                          return true;
                      }});
}

void AccountSteps::PlanLogIn() {
    const std::string password = options_.password;
    PlanLogInWith(
        *options_.logInEmail, [password] { return password; }, false);
    steps_.push_back({"report", [this] {
                          Report("log-in");
                          return true;
                      }});
}

// Opens the form from whatever state the screen is in, fills it and submits it. The password is a
// function that is called when its step runs, not while planning. When a refusal is expected, the
// plan closes the message and leaves the form as it is, so a following call can find it open and
// overwrite the fields.
void AccountSteps::PlanLogInWith(const std::string& email, std::function<std::string()> password,
                                 bool expectRefusal) {
    auto form = [] { return LogInForm(); };
    // One step covers the whole way in and re-checks the screen each time: wait for the guest,
    // open the profile, then tap the log-in button, until the form shows.
    steps_.push_back({"open the log-in form", [this, form] {
                          if (Shown(form())) return true;
                          if (!AccountManager::Instance().IsGuest()) return false;
                          if (!Shown(Profile())) {
                              if (Button* button = UiTapper::ShownButton("ProfileButton"))
                                  tapper_.TapWhenSettled(*button);
                              return false;
                          }
                          if (Button* logIn = ButtonIn(&Profile()->GetGameObject(),
                                                       "Window/GuestAccountButtons/LogIn"))
                              tapper_.TapWhenSettled(*logIn);
                          return false;
                      }});
    Picture("25-log-in");
    Type(
        "type the e-mail", [form] { return form()->_email; }, email);
    auto secret = std::make_shared<std::string>();
    steps_.push_back({"choose the password", [secret, password] {
                          *secret = password();
                          return true;
                      }});
    TypeShared(
        "type the password", [form] { return form()->_password; }, secret);
    if (expectRefusal) {
        // Waits for the check to end before looking for the message, then requires some message to
        // appear. The text itself is not compared.
        TapAndSettle("tap Log in", [form] { return form()->_loginButton; });
        WaitFor("the refusal", [this] { return !ShownMessage().empty(); });
        CloseMessage();
        return;
    }
    TapButton("tap Log in", [form] { return form()->_loginButton; });
    WaitFor("the account signed in", [] { return !AccountManager::Instance().IsGuest(); });
}

// Uses the log-in address, or else the sign-up address. After the reset it tries the old password,
// which must be refused, and then the new one, which must work, so success is proven by logging in
// and not by the message. The device ends up signed in with the new password.
void AccountSteps::PlanReset() {
    const std::string email = options_.logInEmail.value_or(options_.signUpEmail.value_or(""));
    const std::string oldPassword = options_.password;
    const std::string newPassword = *options_.resetPassword;
    // The reset runs as the device's guest: a signed-in device logs out first.
    steps_.push_back({"sign out first", [this] {
                          AccountManager& accounts = AccountManager::Instance();
                          if (!accounts.CurrentAccount) return false;
                          if (accounts.IsGuest()) return true;
                          if (!Shown(Profile())) {
                              if (Button* button = UiTapper::ShownButton("ProfileButton"))
                                  tapper_.TapWhenSettled(*button);
                              return false;
                          }
                          if (Button* out = ButtonIn(&Profile()->GetGameObject(),
                                                     "Window/SignUpAccountButtons/LogOut"))
                              tapper_.TapWhenSettled(*out);
                          return false;
                      }});
    auto login = [] { return LogInForm(); };
    steps_.push_back({"open the log-in form", [this, login] {
                          if (Shown(login())) return true;
                          if (!AccountManager::Instance().IsGuest()) return false;
                          if (!Shown(Profile())) {
                              if (Button* button = UiTapper::ShownButton("ProfileButton"))
                                  tapper_.TapWhenSettled(*button);
                              return false;
                          }
                          if (Button* logIn = ButtonIn(&Profile()->GetGameObject(),
                                                       "Window/GuestAccountButtons/LogIn"))
                              tapper_.TapWhenSettled(*logIn);
                          return false;
                      }});
    TapButton("tap Forgot password?",
              [login] { return ButtonIn(&login()->GetGameObject(), "Window/Forgot"); });
    auto forgot = [login] { return login()->_forgotPasswordPopup; };
    WaitFor("the forgot form", [forgot] { return Shown(forgot()); });
    Type(
        "type the e-mail", [forgot] { return forgot()->_email; }, email);
    Picture("26-forgot");
    NoteOutbox();
    TapButton("tap Send", [forgot] { return forgot()->_sendButton; });
    auto reset = [forgot] { return forgot()->_resetVerificationPopup; };
    WaitFor("the reset form", [reset] { return Shown(reset()); });
    Picture("27-reset");
    auto code = std::make_shared<std::string>();
    ReadCode(email, code);
    TypeShared(
        "type the code", [reset] { return reset()->_code; }, code);
    Type(
        "type the new password", [reset] { return reset()->_newPassword; }, newPassword);
    Type(
        "type the confirmation", [reset] { return reset()->_newPasswordConfirm; }, newPassword);
    TapButton("tap Change password", [reset] { return reset()->_confirmButton; });
    // Any message satisfies this wait; whether the password really changed is settled by the two
    // log-ins below.
    WaitFor("the change confirmed", [this] { return !ShownMessage().empty(); });
    CloseMessage();
    PlanLogInWith(
        email, [oldPassword] { return oldPassword; }, true);
    PlanLogInWith(
        email, [newPassword] { return newPassword; }, false);
    steps_.push_back({"report", [this] {
                          Report("reset-password");
                          return true;
                      }});
}

// Walks through refused input in sign-up, verification, log-in and reset, printing one result line
// per case. It needs a guest and at the end closes the reset and log-in forms. No case completes a
// sign-up or a reset, so the account's password stays valid for the parts planned after it.
void AccountSteps::PlanErrors() {
    const std::string taken = options_.logInEmail.value_or(options_.signUpEmail.value_or(""));
    const std::string second = "second." + taken;
    const std::string good = options_.password;
    auto signUp = [] { return SignUpPopup::Instance(); };
    WaitFor("a guest", [] { return AccountManager::Instance().IsGuest(); });
    OpenProfile();
    TapButton("tap Sign up", [] {
        return ButtonIn(&Profile()->GetGameObject(), "Window/GuestAccountButtons/SignUp");
    });
    WaitFor("the sign-up form", [signUp] { return Shown(signUp()); });
    struct Form {
        const char* name;
        std::string email, username, password, confirm;
        bool tos, pp;
        // Part of the path of the request the case should cause, or null when the form should be
        // refused without one.
        const char* request;
    };
    // Apart from the empty form, a case breaks a single rule and keeps the rest valid, so a
    // message can be traced to its cause. The last one passes the form's own checks and is left
    // for the server to refuse, hence the request path.
    const std::vector<Form> forms = {
        {"all fields empty", "", "", "", "", false, false, nullptr},
        {"e-mail a@b.com", "a@b.com", "player", good, good, true, true, nullptr},
        {"password abcdefgh", "ab@b.com", "player", "abcdefgh", "abcdefgh", true, true, nullptr},
        {"password with a space", "ab@b.com", "player", "Abc def1!", "Abc def1!", true, true,
         nullptr},
        {"confirmation mismatch", "ab@b.com", "player", good, good + "x", true, true, nullptr},
        {"terms off", "ab@b.com", "player", good, good, false, true, nullptr},
        {"privacy off", "ab@b.com", "player", good, good, true, false, nullptr},
        {"taken address", taken, "player2", good, good, true, true, "/verification"},
    };
    // The form stays open between cases, so each one retypes the four text fields and sets both
    // boxes instead of relying on what the previous case left.
    for (const Form& form : forms) {
        Type(
            "type the e-mail", [signUp] { return signUp()->_email; }, form.email);
        Type(
            "type the username", [signUp] { return signUp()->_username; }, form.username);
        Type(
            "type the password", [signUp] { return signUp()->_password; }, form.password);
        Type(
            "type the confirmation", [signUp] { return signUp()->_confirmPassword; }, form.confirm);
        for (auto [path, on] :
             {std::pair<std::string, bool>{"TermsOfServiceRow/TermsOfService", form.tos},
              {"PrivacyPolicyRow/PrivacyPolicy", form.pp}}) {
            steps_.push_back({"set " + path, [this, signUp, path, on] {
                                  Engine::GameObject* toggle =
                                      signUp()->GetGameObject().FindChild("Window/" + path);
                                  if (!toggle) return false;
                                  // Unlike the plain sign-up, a box may have to be switched off,
                                  // so the tap is repeated only while the state differs from the
                                  // wanted one.
                                  if (toggle->GetComponent<Engine::Toggle>()->IsOn() == on)
                                      return true;
                                  tapper_.TapWhenSettled(*toggle);
                                  return false;
                              }});
        }
        TapAndSettle("tap Sign up", [signUp] { return signUp()->_signupButton; });
        ReportCase(form.name, form.request ? form.request : "");
    }
    // Five wrong codes for a second address: no message, the code kept; then the right code,
    // which the server has voided meanwhile.
    Type(
        "type the e-mail", [signUp] { return signUp()->_email; }, second);
    // Only the e-mail and username change here. The password, its confirmation and both ticked
    // boxes carry over from the last case above, which was otherwise valid.
    Type(
        "type the username", [signUp] { return signUp()->_username; }, "second_player");
    NoteOutbox();
    TapAndSettle("tap Sign up", [signUp] { return signUp()->_signupButton; });
    auto verification = [signUp] { return signUp()->_verificationPopup; };
    WaitFor("the code popup", [verification] { return Shown(verification()); });
    auto code = std::make_shared<std::string>();
    ReadCode(second, code);
    auto wrong = std::make_shared<std::string>();
    // Takes the next number, so 482913 becomes 482914. 999999 wraps to 100000, because adding one
    // would give a seventh digit.
    steps_.push_back({"choose a wrong code", [code, wrong] {
                          int right = std::atoi(code->c_str());
                          *wrong = std::to_string(right == 999999 ? 100000 : right + 1);
                          return true;
                      }});
    TypeShared(
        "type a wrong code", [verification] { return verification()->_code; }, wrong);
    // The code is typed once and only confirmed again, which relies on the popup keeping the text
    // after a miss.
    for (int miss = 1; miss <= 5; ++miss) {
        TapAndSettle("confirm a wrong code",
                     [verification] { return verification()->_confirmButton; });
        ReportCase("wrong code " + std::to_string(miss), "/verification/");
    }
    TypeShared(
        "type the right code", [verification] { return verification()->_code; }, code);
    TapAndSettle("confirm the voided code",
                 [verification] { return verification()->_confirmButton; });
    ReportCase("right code after five misses", "/verification/");
    // Closes the inner popup before the form beneath it, so that the form's close button can be
    // reached.
    ClosePopup("close the code popup", [verification] { return verification(); });
    ClosePopup("close the sign-up form", [signUp] { return signUp(); });

    // A wrong log-in password.
    auto login = [] { return LogInForm(); };
    TapButton("tap Log in", [] {
        return ButtonIn(&Profile()->GetGameObject(), "Window/GuestAccountButtons/LogIn");
    });
    WaitFor("the log-in form", [login] { return Shown(login()); });
    Type(
        "type the e-mail", [login] { return login()->_email; }, taken);
    // Adding one letter to the valid password makes it certainly wrong while it still looks like a
    // proper one.
    Type(
        "type a wrong password", [login] { return login()->_password; }, good + "x");
    TapAndSettle("tap Log in", [login] { return login()->_loginButton; });
    ReportCase("wrong log-in password", "/accounts/login");

    // Forgot and reset.
    TapButton("tap Forgot password?",
              [login] { return ButtonIn(&login()->GetGameObject(), "Window/Forgot"); });
    auto forgot = [login] { return login()->_forgotPasswordPopup; };
    WaitFor("the forgot form", [forgot] { return Shown(forgot()); });
    Type(
        "type a bad e-mail", [forgot] { return forgot()->_email; }, "ab@b");
    TapAndSettle("tap Send", [forgot] { return forgot()->_sendButton; });
    ReportCase("forgot with ab@b", "/passwordreset");
    Type(
        "type the e-mail", [forgot] { return forgot()->_email; }, taken);
    // Noted after the refused address and right before the valid one, so that only the mail of
    // this request is read.
    NoteOutbox();
    TapAndSettle("tap Send", [forgot] { return forgot()->_sendButton; });
    auto reset = [forgot] { return forgot()->_resetVerificationPopup; };
    WaitFor("the reset form", [reset] { return Shown(reset()); });
    auto resetCode = std::make_shared<std::string>();
    ReadCode(taken, resetCode);
    auto badCode = std::make_shared<std::string>();
    steps_.push_back({"choose codes", [resetCode, badCode] {
                          int right = std::atoi(resetCode->c_str());
                          *badCode = std::to_string(right == 999999 ? 100000 : right + 1);
                          return true;
                      }});
    // Already filled while planning; it is a shared string only so that it fits the same typing
    // step as the mailed code.
    auto fiveDigits = std::make_shared<std::string>("12345");
    struct ResetCase {
        const char* name;
        std::shared_ptr<std::string> code;
        std::string password, confirm;
        const char* request;
    };
    const std::string fresh = "N3w!passw0rd";
    // The correct code never meets a valid, matching password here, so no case can really change
    // the password. The wrong code comes last and is the only case expected to send a request.
    for (const ResetCase& c : std::vector<ResetCase>{
             {"reset with a 5-digit code", fiveDigits, fresh, fresh, nullptr},
             {"reset with a weak password", resetCode, "weakpass", "weakpass", nullptr},
             {"reset with a mismatch", resetCode, fresh, fresh + "x", nullptr},
             {"reset with an empty field", resetCode, fresh, "", nullptr},
             {"reset with a wrong code", badCode, fresh, fresh, "/passwordreset/"}}) {
        TypeShared(
            "type the code", [reset] { return reset()->_code; }, c.code);
        Type(
            "type the new password", [reset] { return reset()->_newPassword; }, c.password);
        Type(
            "type the confirmation", [reset] { return reset()->_newPasswordConfirm; }, c.confirm);
        TapAndSettle("tap Change password", [reset] { return reset()->_confirmButton; });
        ReportCase(c.name, c.request ? c.request : "");
    }
    ClosePopup("close the reset form", [reset] { return reset(); });
    ClosePopup("close the log-in form", [login] { return login(); });
}

// Adds three steps: note the state, tap, and wait until the waiting screen has gone away once
// more. It suits only buttons whose handling hides that screen, even when the input is refused
// locally; otherwise the wait lasts until the overall timeout.
void AccountSteps::TapAndSettle(const std::string& what, std::function<Button*()> button) {
    steps_.push_back({"note " + what, [this] {
                          // Taken before the tap, because the screen may come and go before the
                          // waiting step first runs. The log size noted with it marks where this
                          // tap's requests begin.
                          releasesBeforeTap_ = waitingReleases_;
                          std::error_code ignored;
                          auto size = std::filesystem::file_size(
                              Engine::Application::PersistentDataPath() / "velmora.log", ignored);
                          logOffset_ = ignored ? 0 : size;
                          return true;
                      }});
    TapButton(what, std::move(button));
    WaitFor("the check answered", [this] { return waitingReleases_ > releasesBeforeTap_; });
}

// An empty result means no message is on screen, and callers test for just that. A popup with an
// empty description looks the same to them.
std::string AccountSteps::ShownMessage() const {
    InformationPopup* info = InformationPopup::Instance();
    if (!info || !Shown(info)) return "";
    return info->Description();
}

// Belongs right after TapAndSettle, whose log offset limits the search to this tap's requests. An
// empty path piece skips the search and reports the request as false. The message is read first
// and closed afterwards, so that it does not cover the form in the next case.
void AccountSteps::ReportCase(const std::string& name, const std::string& pathPiece) {
    steps_.push_back({"report " + name, [this, name, pathPiece] {
                          nlohmann::ordered_json line{
                              {"step", "account-errors"},
                              {"case", name},
                              {"popup", ShownMessage()},
                              {"request", !pathPiece.empty() && RequestsSince(pathPiece) > 0}};
                          std::cout << line.dump() << std::endl;
                          return true;
                      }});
    steps_.push_back({"close the message", [this] {
                          // Passes at once when the case showed no message; otherwise the close
                          // button is tapped until the message is gone.
                          if (ShownMessage().empty()) return true;
                          Button* close = ButtonIn(&InformationPopup::Instance()->GetGameObject(),
                                                   "Window/CloseButton");
                          if (close) tapper_.TapWhenSettled(*close);
                          return false;
                      }});
}

// The closing half of ReportCase, for plans that expect a message but print no case line.
void AccountSteps::CloseMessage() {
    steps_.push_back({"close the message", [this] {
                          if (ShownMessage().empty()) return true;
                          Button* close = ButtonIn(&InformationPopup::Instance()->GetGameObject(),
                                                   "Window/CloseButton");
                          if (close) tapper_.TapWhenSettled(*close);
                          return false;
                      }});
}

// A popup that is missing, hidden or already closing counts as closed, so the step may be planned
// even when it is unsure whether the popup is still open.
void AccountSteps::ClosePopup(const std::string& what, std::function<Popup*()> popup) {
    steps_.push_back({what, [this, popup] {
                          Popup* target = popup();
                          if (!Shown(target)) return true;
                          if (Button* close = ButtonIn(&target->GetGameObject(), "Window/Close"))
                              tapper_.TapWhenSettled(*close);
                          return false;
                      }});
}

// Counts the log lines since the noted offset that both look like a sent request and contain the
// path piece. The match is on plain text, so the markers must stay in step with the way requests
// are logged, and "/verification" also matches "/verification/" with more after it. An unreadable
// log counts as zero.
int AccountSteps::RequestsSince(const std::string& pathPiece) const {
    std::ifstream in(Engine::Application::PersistentDataPath() / "velmora.log");
    if (!in) return 0;
    in.seekg(static_cast<std::streamoff>(logOffset_));
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        bool request = line.find("<color=cyan>GET http") != std::string::npos ||
                       line.find("<color=cyan>POST http") != std::string::npos ||
                       line.find("<color=cyan>DELETE http") != std::string::npos;
        if (request && line.find(pathPiece) != std::string::npos) ++count;
    }
    return count;
}

void AccountSteps::NoteOutbox() {
    steps_.push_back({"note the outbox", [this] {
                          std::error_code ignored;
                          auto size = std::filesystem::file_size(options_.outbox, ignored);
                          // A missing outbox gives offset 0, so the first mail ever written is
                          // still found. The offset only makes sense while the file grows by
                          // appending.
                          outboxOffset_ = ignored ? 0 : size;
                          return true;
                      }});
}

// Polls the outbox for mail newer than the last NoteOutbox and stores the code for a later
// TypeShared step. The time limit runs from the end of the previous step and ends the whole run,
// not just this step.
void AccountSteps::ReadCode(const std::string& email, std::shared_ptr<std::string> code) {
    steps_.push_back({"read the mailed code", [this, email, code] {
                          if (auto found = CodeFor(options_.outbox, email, outboxOffset_)) {
                              *code = std::to_string(*found);
                              return true;
                          }
                          auto waited = std::chrono::steady_clock::now() - actionSince_;
                          if (waited > std::chrono::duration<double>(kCodeWaitSeconds))
                              Finish(kFailed, "no mailed code in the outbox");
                          return false;
                      }});
}

// Same stages as Type, but the text is read through the pointer when the step runs, so an earlier
// step can still set it after planning. That text must be in place before this step starts, since
// it is both typed and compared.
void AccountSteps::TypeShared(const std::string& what, std::function<InputField*()> field,
                              std::shared_ptr<std::string> text) {
    steps_.push_back({what, [this, field = std::move(field), text] {
                          InputField* target = field();
                          if (!target || !target->GetGameObject().ActiveInHierarchy()) return false;
                          if (!target->IsFocused()) {
                              tapper_.TapWhenSettled(target->GetGameObject());
                              return false;
                          }
                          if (!typed_) {
                              injector_.PressKey(Engine::TextKey::A, Engine::kCtrlModifier);
                              injector_.PressBackspace();
                              injector_.TypeText(*text);
                              typed_ = true;
                              return false;
                          }
                          if (target->GetText() != *text) return false;
                          typed_ = false;
                          target->DeactivateInputField();
                          return true;
                      }});
}

// Needs a registered account and leaves the device as a guest. The report comes after the change,
// so it describes the guest, not the deleted account.
void AccountSteps::PlanDeletion() {
    WaitFor("a registered account", [] {
        return AccountManager::Instance().CurrentAccount && !AccountManager::Instance().IsGuest();
    });
    OpenProfile();
    TapButton("tap Delete account", [] {
        return ButtonIn(&Profile()->GetGameObject(), "Window/SignUpAccountButtons/DeleteAccount");
    });
    auto popup = [] { return Profile()->_deleteAccountPopup; };
    WaitFor("the deletion popup", [popup] { return Shown(popup()); });
    Picture("28-delete-account");
    steps_.push_back({"tick the confirmation", [this, popup] {
                          Engine::Toggle* toggle = popup()->_confirmToggle;
                          // Checked before each tap, so that a slow reaction does not lead to
                          // ticking and unticking in turn.
                          if (toggle->IsOn()) return true;
                          tapper_.TapWhenSettled(toggle->GetGameObject());
                          return false;
                      }});
    TapButton("tap Delete", [popup] { return popup()->_deleteButton; });
    WaitFor("the guest back", [] { return AccountManager::Instance().IsGuest(); });
    steps_.push_back({"report", [this] {
                          Report("delete-account");
                          return true;
                      }});
}

void AccountSteps::Report(const std::string& step) {
    AccountManager& accounts = AccountManager::Instance();
    const Account* account = accounts.CurrentAccount.get();
    int matches = 0;
    if (SessionManager* session = SessionManager::Instance()) {
        const auto& list = session->CurrentAccountMatches();
        // The match list may not be loaded yet; that counts as 0, just like having no session.
        matches = list ? static_cast<int>(list->size()) : 0;
    }
    nlohmann::ordered_json line{{"step", step},
                                {"account_id", account ? account->id : 0},
                                {"is_guest", accounts.IsGuest()},
                                {"soft", account ? account->soft_currency_amount : 0.0f},
                                {"hard", account ? account->hard_currency_amount : 0.0f},
                                {"matches", matches}};
    // endl flushes, so a program reading the output gets the line at once, even if the game stops
    // soon after.
    std::cout << line.dump() << std::endl;
}

// Runs once per frame and completes at most one step. The overall timeout is checked before
// readiness and input, so a game that never becomes ready or input that never finishes still ends
// the run.
void AccountSteps::WatchFrame() {
    if (done_) return;
    auto now = std::chrono::steady_clock::now();
    if (now - started_ > std::chrono::duration<double>(options_.timeoutSeconds)) {
        const std::string what = next_ < steps_.size() ? steps_[next_].what : "the end";
        return Finish(kTimedOut, "account steps timed out at: " + what);
    }
    if (options_.ready && !options_.ready()) {
        // Time spent not ready does not count against a step's own wait, such as the one for a
        // mailed code.
        actionSince_ = now;
        return;
    }
    // Taps and keys play out over later frames. Running the step again before they are through
    // would judge an unfinished result and queue the same input twice.
    if (!tapper_.IsIdle() || !injector_.IsIdle()) return;
    if (next_ >= steps_.size()) return Finish(0);
    // A step that ends the run calls Finish and returns false, so it is neither logged as done nor
    // passed over.
    if (steps_[next_].run()) {
        Engine::Log::Info("Auto-play account step done: " + steps_[next_].what);
        ++next_;
        actionSince_ = now;
    }
}

// Only the first call counts, so a later one cannot replace the exit code. The reason goes to the
// error stream, keeping standard output free for the JSON lines.
void AccountSteps::Finish(int exitCode, const std::string& reason) {
    if (done_) return;
    done_ = true;
    exitCode_ = exitCode;
    if (!reason.empty()) std::cerr << "velmora: auto-play: " << reason << "\n";
    if (options_.quitWhenDone) Engine::Application::Quit();
}

}  // namespace Velmora
