#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/autoplay/ui_tapper.hpp"
#include "engine/input/input_injector.hpp"

namespace Velmora {
class Popup;
namespace Engine {
class Button;
class Engine;
class GameObject;
class InputField;
}  // namespace Engine

struct AccountStepOptions {
    // Each step runs only when asked for, in this order: sign-up, log-out, log-in, deletion.
    std::optional<std::string> signUpEmail;
    std::optional<std::string> username;
    std::string password = "Velm0ra!pass";
    std::optional<std::string> referral;
    bool logOut = false;
    // The bad-input run: each case's popup text and whether a request went out.
    bool accountErrors = false;
    std::optional<std::string> logInEmail;
    // A new password set through "Forgot password?" (signed out first when signed in).
    std::optional<std::string> resetPassword;
    bool deleteAccount = false;
    // The server's outbox, where the mailed codes are read.
    std::filesystem::path outbox;
    double timeoutSeconds = 600.0;
    // The steps start once this holds (the menu is usable, the matches are played).
    std::function<bool()> ready;
    // True: quit once the steps are done.
    bool quitWhenDone = true;
    // With --screenshot-dir: asks for the named picture, true once it is saved. Each popup
    // the steps pass is pictured once it has settled.
    std::function<bool(const std::string&)> picture;
};

// Runs the account steps from the profile as a player would: taps and typing go through the
// input layer only. One JSON line per step on stdout:
// {"step":…,"account_id":…,"is_guest":…,"soft":…,"hard":…,"matches":…}, and one per
// bad-input case: {"step":"account-errors","case":…,"popup":…,"request":…}. No password or
// code is printed or logged.
class AccountSteps {
  public:
    AccountSteps();
    ~AccountSteps();
    AccountSteps(const AccountSteps&) = delete;
    AccountSteps& operator=(const AccountSteps&) = delete;

    static constexpr int kFailed = 1;
    static constexpr int kTimedOut = 3;
    static constexpr double kCodeWaitSeconds = 10.0;
    // A popup has faded in (and a tween such as the password rules' has ended) before its
    // picture.
    static constexpr double kPictureSettleSeconds = 0.6;

    // The username a sign-up uses without --username: the e-mail's local part, kept to the
    // server's rule.
    static std::string DefaultUsername(const std::string& email);
    // The newest code mailed to the address (lower-cased) in the outbox after offset.
    static std::optional<int> CodeFor(const std::filesystem::path& outbox,
                                      const std::string& address, std::uintmax_t offset);

    bool HasSteps() const { return !steps_.empty(); }
    void Install(Engine::Engine& engine, AccountStepOptions options);
    bool IsDone() const { return done_; }
    int ExitCode() const { return exitCode_; }

  private:
    // One action of a step, called every frame until it returns true.
    struct Action {
        std::string what;
        std::function<bool()> run;
    };

    void Plan();
    void PlanSignUp();
    void PlanLogOut();
    void PlanLogIn();
    void PlanLogInWith(const std::string& email, std::function<std::string()> password,
                       bool expectRefusal);
    void PlanReset();
    void PlanErrors();
    void PlanDeletion();
    void PlanLogOutSteps();
    // A tap that starts a check: done once the waiting screen has been released after it.
    void TapAndSettle(const std::string& what, std::function<Engine::Button*()> button);
    // Prints the case line: the message shown (then closed) and whether a request matching
    // the path piece went out since the tap.
    void ReportCase(const std::string& name, const std::string& pathPiece);
    void CloseMessage();
    void ClosePopup(const std::string& what, std::function<Popup*()> popup);
    void NoteOutbox();
    void ReadCode(const std::string& email, std::shared_ptr<std::string> code);
    void TypeShared(const std::string& what, std::function<Engine::InputField*()> field,
                    std::shared_ptr<std::string> text);
    int RequestsSince(const std::string& pathPiece) const;
    std::string ShownMessage() const;
    void OnToggleWaitingScreen(bool shown);
    void OpenProfile();
    void TapButton(const std::string& what, std::function<Engine::Button*()> button);
    void Type(const std::string& what, std::function<Engine::InputField*()> field,
              std::string text);
    void WaitFor(const std::string& what, std::function<bool()> done);
    // The picture of what is on screen now, once it has settled (nothing without pictures).
    void Picture(const std::string& name);
    // The sign-up form's pictures: the password focused with its rules shown, masked and then
    // plain.
    void PictureSignUpForm();
    void Report(const std::string& step);
    void WatchFrame();
    void Finish(int exitCode, const std::string& reason = {});

    AccountStepOptions options_;
    std::vector<Action> steps_;
    std::size_t next_ = 0;
    UiTapper tapper_;
    Engine::InputInjector injector_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point actionSince_;
    std::uintmax_t outboxOffset_ = 0;
    std::uintmax_t logOffset_ = 0;
    int waitingReleases_ = 0;
    int releasesBeforeTap_ = 0;
    bool typed_ = false;
    double pictureSince_ = -1.0;
    bool done_ = false;
    int exitCode_ = kFailed;
};

}  // namespace Velmora
