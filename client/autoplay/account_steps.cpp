#include "client/autoplay/account_steps.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/account_rules.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/account/delete_account_popup.hpp"
#include "client/meta/account/log_in_popup.hpp"
#include "client/meta/account/profile_popup.hpp"
#include "client/meta/account/sign_up_popup.hpp"
#include "client/meta/account/verification_popup.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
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
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

ProfilePopup* Profile() {
    return ProfilePopup::Instance();
}

bool Shown(const Popup* popup) {
    return popup && popup->GetGameObject().ActiveSelf() && !popup->IsClosing();
}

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
    if (!AccountRules::IsValidUsername(name)) name = "p" + name.substr(0, 19);
    return name;
}

std::optional<int> AccountSteps::CodeFor(const std::filesystem::path& outbox,
                                         const std::string& address, std::uintmax_t offset) {
    std::ifstream in(outbox);
    if (!in) return std::nullopt;
    in.seekg(static_cast<std::streamoff>(offset));
    std::optional<int> code;
    const std::string wanted = Lower(address);
    for (std::string line; std::getline(in, line);) {
        auto mail = nlohmann::json::parse(line, nullptr, false);
        if (!mail.is_object() || Lower(mail.value("to", "")) != wanted) continue;
        const auto& value = mail["code"];
        if (value.is_number_integer()) code = value.get<int>();
        if (value.is_string()) code = std::atoi(value.get<std::string>().c_str());
    }
    return code;
}

void AccountSteps::Install(Engine::Engine& engine, AccountStepOptions options) {
    options_ = std::move(options);
    Plan();
    if (steps_.empty()) return;
    started_ = std::chrono::steady_clock::now();
    actionSince_ = started_;
    engine.AddPhaseHook(Engine::FramePhase::Housekeeping, [this] { WatchFrame(); });
}

void AccountSteps::Plan() {
    if (options_.signUpEmail) PlanSignUp();
    if (options_.logOut) PlanLogOut();
    if (options_.logInEmail) PlanLogIn();
    if (options_.deleteAccount) PlanDeletion();
}

void AccountSteps::WaitFor(const std::string& what, std::function<bool()> done) {
    steps_.push_back({what, std::move(done)});
}

void AccountSteps::TapButton(const std::string& what, std::function<Button*()> button) {
    steps_.push_back({what, [this, button = std::move(button)] {
                          Button* target = button();
                          return target && tapper_.TapWhenSettled(*target);
                      }});
}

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
                              injector_.PressKey(Engine::TextKey::A, Engine::kCtrlModifier);
                              injector_.PressBackspace();
                              injector_.TypeText(text);
                              typed_ = true;
                              return false;
                          }
                          if (target->GetText() != text) return false;
                          typed_ = false;
                          target->DeactivateInputField();
                          return true;
                      }});
}

void AccountSteps::OpenProfile() {
    steps_.push_back({"open the profile", [this] {
                          if (Shown(Profile())) return true;
                          if (Button* button = UiTapper::ShownButton("ProfileButton"))
                              tapper_.TapWhenSettled(*button);
                          return false;
                      }});
    WaitFor("the profile shown", [] { return Shown(Profile()); });
}

void AccountSteps::PlanSignUp() {
    const std::string email = *options_.signUpEmail;
    const std::string username = options_.username.value_or(DefaultUsername(email));
    const std::string password = options_.password;
    OpenProfile();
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
        std::string path = std::string("Window/") + agreement + "Row/" + agreement;
        steps_.push_back({std::string("tick ") + agreement, [this, form, path] {
                              Engine::GameObject* toggle = form()->GetGameObject().FindChild(path);
                              if (!toggle) return false;
                              if (toggle->GetComponent<Engine::Toggle>()->IsOn()) return true;
                              tapper_.TapWhenSettled(*toggle);
                              return false;
                          }});
    }
    steps_.push_back({"note the outbox", [this] {
                          std::error_code ignored;
                          auto size = std::filesystem::file_size(options_.outbox, ignored);
                          outboxOffset_ = ignored ? 0 : size;
                          return true;
                      }});
    TapButton("tap Sign up", [form] { return form()->_signupButton; });
    WaitFor("the code popup", [] {
        VerificationPopup* code = SignUpPopup::Instance()->_verificationPopup;
        return Shown(code);
    });
    auto code = std::make_shared<std::string>();
    steps_.push_back({"read the mailed code", [this, email, code] {
                          if (auto found = CodeFor(options_.outbox, email, outboxOffset_)) {
                              *code = std::to_string(*found);
                              return true;
                          }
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
    WaitFor("the form closed", [] { return !Shown(SignUpPopup::Instance()); });
    steps_.push_back({"report", [this] {
                          Report("sign-up");
                          return true;
                      }});
}

void AccountSteps::PlanLogOut() {
    WaitFor("a registered account", [] {
        return AccountManager::Instance().CurrentAccount && !AccountManager::Instance().IsGuest();
    });
    OpenProfile();
    TapButton("tap Log out", [] {
        return ButtonIn(&Profile()->GetGameObject(), "Window/SignUpAccountButtons/LogOut");
    });
    WaitFor("the guest back", [] { return AccountManager::Instance().IsGuest(); });
    steps_.push_back({"report", [this] {
                          Report("log-out");
                          return true;
                      }});
}

void AccountSteps::PlanLogIn() {
    const std::string email = *options_.logInEmail;
    const std::string password = options_.password;
    WaitFor("a guest", [] { return AccountManager::Instance().IsGuest(); });
    OpenProfile();
    TapButton("tap Log in", [] {
        return ButtonIn(&Profile()->GetGameObject(), "Window/GuestAccountButtons/LogIn");
    });
    auto form = [] { return Profile()->_logInPopup; };
    WaitFor("the log-in form", [form] { return Shown(form()); });
    Type(
        "type the e-mail", [form] { return form()->_email; }, email);
    Type(
        "type the password", [form] { return form()->_password; }, password);
    TapButton("tap Log in", [form] { return form()->_loginButton; });
    WaitFor("the account signed in", [] { return !AccountManager::Instance().IsGuest(); });
    steps_.push_back({"report", [this] {
                          Report("log-in");
                          return true;
                      }});
}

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
    steps_.push_back({"tick the confirmation", [this, popup] {
                          Engine::Toggle* toggle = popup()->_confirmToggle;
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
        matches = list ? static_cast<int>(list->size()) : 0;
    }
    nlohmann::ordered_json line{{"step", step},
                        {"account_id", account ? account->id : 0},
                        {"is_guest", accounts.IsGuest()},
                        {"soft", account ? account->soft_currency_amount : 0.0f},
                        {"hard", account ? account->hard_currency_amount : 0.0f},
                        {"matches", matches}};
    std::cout << line.dump() << std::endl;
}

void AccountSteps::WatchFrame() {
    if (done_) return;
    auto now = std::chrono::steady_clock::now();
    if (now - started_ > std::chrono::duration<double>(options_.timeoutSeconds)) {
        const std::string what = next_ < steps_.size() ? steps_[next_].what : "the end";
        return Finish(kTimedOut, "account steps timed out at: " + what);
    }
    if (options_.ready && !options_.ready()) {
        actionSince_ = now;
        return;
    }
    if (!tapper_.IsIdle() || !injector_.IsIdle()) return;
    if (next_ >= steps_.size()) return Finish(0);
    if (steps_[next_].run()) {
        Engine::Log::Info("Auto-play account step done: " + steps_[next_].what);
        ++next_;
        actionSince_ = now;
    }
}

void AccountSteps::Finish(int exitCode, const std::string& reason) {
    if (done_) return;
    done_ = true;
    exitCode_ = exitCode;
    if (!reason.empty()) std::cerr << "velmora: auto-play: " << reason << "\n";
    if (options_.quitWhenDone) Engine::Application::Quit();
}

}  // namespace Velmora
