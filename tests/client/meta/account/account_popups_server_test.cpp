/*
 * Uses the account popups as a player does, filling fields and clicking buttons, against a real
 * server process, and checks what is shown, sent and stored. Client requests go to the fixture's
 * own HTTP server, whose fallback records each one and then forwards it, leaves it unanswered or
 * fails it; tests count requests and cut off answers there. Replies are delivered while frames
 * run, so a click is followed by Settle before anything is checked. Mailed codes come from the
 * server's outbox, and TearDown searches the client log for passwords and codes.
 */
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "client/backend/account/account_rules.hpp"
#include "client/backend/account/keystore_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/account/account_feedback.hpp"
#include "client/meta/account/account_popups_builder.hpp"
#include "client/meta/account/delete_account_popup.hpp"
#include "client/meta/account/forgot_password_popup.hpp"
#include "client/meta/account/log_in_popup.hpp"
#include "client/meta/account/password_requirements_ui.hpp"
#include "client/meta/account/profile_popup.hpp"
#include "client/meta/account/referral_checker.hpp"
#include "client/meta/account/reset_password_verification_popup.hpp"
#include "client/meta/account/sign_up_popup.hpp"
#include "client/meta/account/verification_popup.hpp"
#include "client/shell/startup_manager.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/information_popup_builder.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/net/http_client.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/services/secure_store/key_store.hpp"
#include "engine/tween/tween_phase.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/svg_art.hpp"
#include "engine/ui/svg_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/client/backend/account/account_fixture.hpp"
#include "tests/client/backend/integration/server_process.hpp"

namespace Velmora {
namespace {

using Testing::ReceivedRequest;
using Testing::ScriptedReply;

constexpr const char* kPassword = "Velm0ra!pass";

// A statement on the server's database (a referral code only a seed creates).
bool ExecuteSql(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    // The steps are chained, so a failed one skips the rest and gives false. The server has the
    // same database open, so a lock is waited out for up to 5 seconds instead of failing the
    // statement at once.
    bool done = sqlite3_open(database.string().c_str(), &db) == SQLITE_OK &&
                sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite can hand out a handle even when opening fails, and it has to be closed all the same;
    // closing null does nothing.
    sqlite3_close(db);
    return done;
}

// A key store that cannot keep the refresh token (a full disk, a locked keyring).
class ForgetfulKeyStore : public Engine::KeyStore {
  public:
    bool Save(std::string_view, std::string_view tokenKey, std::string_view value) override {
        // Only the refresh token is refused. The other tokens are kept, so the sign-in itself goes
        // through and just the part that needs the refresh token is lost.
        if (tokenKey == kRefreshToken.tokenKey) return false;
        values_[std::string(tokenKey)] = std::string(value);
        return true;
    }
    // The first argument is ignored and the token key alone selects the value, as in Save and
    // Delete.
    std::optional<std::string> Get(std::string_view, std::string_view tokenKey) override {
        auto found = values_.find(std::string(tokenKey));
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    bool Delete(std::string_view tokenKey) override {
        return values_.erase(std::string(tokenKey)) > 0;
    }

  private:
    std::map<std::string, std::string> values_;
};

// The account popups as the menu builds them, against a real server; mailed codes come
// from its outbox.
class AccountPopupsTest : public Testing::AccountTest {
  protected:
    // The base fixture comes first, since it provides the folder and the HTTP server used here.
    // The backend must run before the guest is created at the end, because that guest is a real
    // one on the server. An assertion that fails on the way leaves later members unset, which
    // TearDown allows for.
    void SetUp() override {
        AccountTest::SetUp();
        Engine::Log::SetFile(folder / "client.log");
        backend = std::make_unique<Testing::ServerProcess>(folder / "server");
        ASSERT_TRUE(backend->IsRunning());
        Testing::UseFreshDeviceUid();
        server.Fallback([this](const ReceivedRequest& request) {
            {
                // The lock guards the list of requests and the drop rule, which the test reads and
                // changes through Sent and Drop. It ends before the forwarding, so a slow backend
                // does not hold up those calls.
                std::lock_guard<std::mutex> lock(mutex);
                // Recorded before the drop rule is applied, so a request that gets no answer is
                // counted too.
                sent.push_back(request.method + " " + request.path);
                // Every path ends with an empty string, so without the first check an empty rule
                // would drop everything. Drop("") therefore means that all requests are answered
                // again.
                if (!dropped.empty() && request.path.ends_with(dropped))
                    return ScriptedReply{0, "", 0, true};
            }
            // Answered here without being forwarded, so the account still exists on the server
            // after a failed deletion.
            if (failDeletions && request.method == "DELETE") return ScriptedReply{500, "{}"};
            return Testing::ForwardToServer(backend->BaseUrl(), request);
        });
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Subscribe(
            this, &AccountPopupsTest::Waiting);
        EventManager::Get<GameEvent::OnSignin>().Subscribe(this, &AccountPopupsTest::SignedIn);
        EventManager::Get<GameEvent::OnLogout>().Subscribe(this, &AccountPopupsTest::LoggedOut);

        Engine::UiSystem::Main().SetRenderer(&renderer);
        // The virtual clock lets frames and tweens advance without waiting for real time.
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::UiSystem::Main().Install(*engine);
        Engine::InstallTweenPhase(*engine);
        // Replies reach the client only through this hook, once a frame. Without running frames no
        // request would ever appear to finish.
        engine->AddPhaseHook(Engine::FramePhase::PlatformEvents,
                             [] { Engine::HttpClient::Main().Pump(); });
        using Engine::UiFactory::CreateCanvas;
        Engine::GameObject& managers = Engine::UiFactory::CreateRect("Managers", CreateCanvas("M"));
        session = &managers.AddComponent<SessionManager>();
        managers.AddComponent<StartupManager>();
        BuildInformationPopup(CreateCanvas("Info", 20));
        Engine::GameObject& header = Engine::UiFactory::CreateRect("Header", CreateCanvas("Menu"));
        popups = BuildAccountPopups(CreateCanvas("Popups", 10), header);
        engine->RunFrame();

        guest = Run(DAOAccount::Instance().CreateGuestAccount());
        ASSERT_NE(guest, nullptr);
        AccountManager::Instance().SetAccount(guest);
    }
    // Order matters: the subscriptions go first, since they point at this fixture; then the engine
    // and the renderer it draws with; then the backend. The log is read once they have stopped, so
    // lines written during the shutdown are searched too, and before the base fixture takes over.
    void TearDown() override {
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Unsubscribe(
            this, &AccountPopupsTest::Waiting);
        EventManager::Get<GameEvent::OnSignin>().Unsubscribe(this, &AccountPopupsTest::SignedIn);
        EventManager::Get<GameEvent::OnLogout>().Unsubscribe(this, &AccountPopupsTest::LoggedOut);
        // The engine is missing if SetUp stopped early, for example because the backend did not
        // start.
        if (engine) {
            engine->Shutdown();
            engine.reset();
            Engine::UiSystem::Main().SetRenderer(nullptr);
        }
        backend.reset();
        ExpectNoSecretInTheLog();
        Engine::Log::SetFile({});
        AccountTest::TearDown();
    }
    void Waiting(bool shown) { waiting = shown; }
    // Sets the path ending whose requests get no answer. It is matched at the end only, so
    // "/verification" does not cover "/verification/7".
    void Drop(const std::string& suffix) {
        std::lock_guard<std::mutex> lock(mutex);
        dropped = suffix;
    }
    // Neither a password nor a mailed code ever reaches the log, popup lines included.
    void ExpectNoSecretInTheLog() {
        std::ifstream in(folder / "client.log");
        std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A search in an empty log would find no secret and prove nothing.
        EXPECT_FALSE(log.empty());
        // The list starts with the passwords the tests type and grows by each code that MailedCode
        // finds.
        for (const std::string& secret : secrets)
            EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds a secret";
    }
    // In the menu the refresh that follows a sign-in or a log-out releases the waiting screen.
    void SignedIn() {
        ++signIns;
        Refreshed();
    }
    void Refreshed() { waiting = false; }
    void LoggedOut() {
        ++logOuts;
        Refreshed();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Replies come in real time (retries and time-outs included): bounded by the wall clock.
    void FramesUntil(const std::function<bool()>& done) {
        // Uses a real clock, because the engine's virtual one advances with the frames and would
        // say nothing about the time a reply takes. When the 10 seconds are over the loop just
        // ends; the checks that follow report the failure.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) engine->RunFrame();
    }
    // Runs frames until the waiting screen is released, then lets the popups' tweens end.
    void Settle() {
        // A click needs these frames to put the waiting screen up. Without them the wait below
        // could see it still down and end before the request was made.
        Frames(2);
        FramesUntil([this] { return !waiting; });
        Frames(30);
    }
    // Counts recorded lines of the form "METHOD path" that contain the text, dropped ones
    // included. A needle may therefore be a method such as "DELETE", and a trailing slash narrows
    // it: "/verification/" leaves out the plain request for a code.
    int Sent(const std::string& needle) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const std::string& line : sent) n += line.find(needle) != std::string::npos;
        return n;
    }
    // An empty result means that no information popup is up, so comparing with "" checks that the
    // player was told nothing.
    std::string ErrorShown() {
        InformationPopup* info = InformationPopup::Instance();
        if (!info || !info->GetGameObject().ActiveSelf()) return "";
        return info->Description();
    }
    void CloseError() {
        // The popup is hidden through its own method and then given frames to fade, so that the
        // next ErrorShown does not read the old message.
        if (InformationPopup* info = InformationPopup::Instance()) info->Hide();
        Frames(30);
    }
    // The newest code mailed to the address (kept to be looked for in the log).
    std::optional<int> MailedCode(const std::string& address) {
        std::ifstream in(folder / "server" / "outbox.jsonl");
        std::optional<int> code;
        // Reads every line and keeps the last match, which is the newest mail. The parser is told
        // not to throw, so an incomplete line gives a value that is no object and is passed over.
        // The code may be written as a number or as text.
        for (std::string line; std::getline(in, line);) {
            auto mail = nlohmann::json::parse(line, nullptr, false);
            if (mail.is_object() && mail.value("to", "") == address && mail.contains("code"))
                code = mail["code"].is_number() ? mail["code"].get<int>()
                                                : std::stoi(mail["code"].get<std::string>());
        }
        if (code) secrets.push_back(std::to_string(*code));
        return code;
    }
    // Sets the form's fields without pressing the button. The referral field is not among them, so
    // a test that needs it fills it separately.
    void FillSignUp(const std::string& email, const std::string& username,
                    const std::string& password, const std::string& confirm, bool tos, bool pp) {
        SignUpPopup& p = *popups.signUp;
        p._email->SetText(email);
        p._username->SetText(username);
        p._password->SetText(password);
        p._confirmPassword->SetText(confirm);
        p._TOSToggle->SetIsOn(tos);
        p._PPToggle->SetIsOn(pp);
    }
    // Sign-up of the current guest through the form and the mailed code.
    void SignUpAs(const std::string& email, const std::string& username) {
        // Two round trips: the form asks for a mailed code, then the code confirms and creates the
        // account. A failed assertion leaves only this helper, and a creation that fails is not
        // checked here, so callers look at the account themselves.
        popups.signUp->Show();
        FillSignUp(email, username, kPassword, kPassword, true, true);
        popups.signUp->_signupButton->Click();
        Settle();
        ASSERT_TRUE(popups.verification->GetGameObject().ActiveSelf()) << ErrorShown();
        std::optional<int> code = MailedCode(email);
        ASSERT_TRUE(code.has_value());
        popups.verification->_code->SetText(std::to_string(*code));
        popups.verification->_confirmButton->Click();
        Settle();
    }
    void LogInAs(const std::string& email, const std::string& password) {
        popups.logIn->Show();
        popups.logIn->_email->SetText(email);
        popups.logIn->_password->SetText(password);
        popups.logIn->_loginButton->Click();
        Settle();
    }

    std::unique_ptr<Testing::ServerProcess> backend;
    Engine::NullRenderer renderer{{1080.0f, 1920.0f}};
    std::unique_ptr<Engine::Engine> engine;
    SessionManager* session = nullptr;
    AccountPopups popups;
    ::Velmora::Ref<Account> guest;
    std::mutex mutex;
    std::vector<std::string> sent;
    // Requests whose path ends so get no answer.
    std::string dropped;
    // Set by the test while the fallback reads it outside the lock, hence atomic.
    std::atomic<bool> failDeletions{false};
    bool waiting = false;
    int signIns = 0;
    int logOuts = 0;
    // Passwords typed by the tests, which must not turn up in the log. One used in a new test has
    // to be added here to be looked for.
    std::vector<std::string> secrets{kPassword, "N3w!passw0rd", "Wrong!pass1"};
};

TEST_F(AccountPopupsTest, SignUpChecksRunInOrderAndSendNothingUntilTheFormIsRight) {
    struct Row {
        const char* email;
        const char* username;
        const char* password;
        const char* confirm;
        bool tos;
        bool pp;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"", "", "", "", true, true, SignUpPopup::FieldError()},
        {"ab@b.com", "player", kPassword, "", true, true, SignUpPopup::FieldError()},
        {"ab@b.com", "guest_1", kPassword, kPassword, true, true, SignUpPopup::UsernameError()},
        {"a@b.com", "player", kPassword, "other", true, true, SignUpPopup::ValidEmailError()},
        {"ab@b.com", "player", "abcdefgh", "abcdefgh", true, true,
         SignUpPopup::PasswordSecurityError()},
        {"ab@b.com", "player", "Abc def1!", "Abc def1!", true, true,
         SignUpPopup::PasswordSecurityError()},
        {"ab@b.com", "player", kPassword, "Velm0ra!pasS", true, true,
         SignUpPopup::ConfirmPasswordError()},
        {"ab@b.com", "player", kPassword, kPassword, false, false, SignUpPopup::TosError()},
        {"ab@b.com", "player", kPassword, kPassword, true, false, SignUpPopup::PpError()},
    };
    popups.signUp->Show();
    for (const Row& row : rows) {
        FillSignUp(row.email, row.username, row.password, row.confirm, row.tos, row.pp);
        popups.signUp->_signupButton->Click();
        Settle();
        // The expected text is the first broken rule alone; later ones wait until it is put right.
        EXPECT_EQ(ErrorShown(), row.text) << row.email << " / " << row.password;
        EXPECT_FALSE(waiting);
        EXPECT_EQ(popups.signUp->_password->GetText(), row.password) << "the form keeps its text";
        CloseError();
    }
    // The count covers all rows together, so not one of them asked the server for a code.
    EXPECT_EQ(Sent("/verification"), 0);
}

TEST_F(AccountPopupsTest, SignUpKeepsTheGuestAndAWrongCodeLeavesThePopupOpen) {
    // Kept for the end, where the new account must have the same id: signing up turns the guest
    // into an account instead of creating a second one.
    const int guestID = guest->id;
    popups.signUp->Show();
    FillSignUp("a.player@example.com", "aplayer", kPassword, kPassword, true, true);
    popups.signUp->_signupButton->Click();
    Settle();
    ASSERT_TRUE(popups.verification->GetGameObject().ActiveSelf()) << ErrorShown();
    std::optional<int> code = MailedCode("a.player@example.com");
    ASSERT_TRUE(code.has_value());

    popups.verification->_code->SetText("12345");
    popups.verification->_confirmButton->Click();
    Settle();
    EXPECT_EQ(Sent("/verification/"), 0) << "five digits send nothing";
    // Takes a code that is wrong but still has six digits. Adding 1 works up to 999998; 999999
    // would become seven digits and fail the format check instead, so it is replaced by 100000.
    popups.verification->_code->SetText(std::to_string(*code == 999999 ? 100000 : *code + 1));
    popups.verification->_confirmButton->Click();
    Settle();
    // Only the six-digit code reached the server. The slash at the end leaves out the earlier
    // request that had the code mailed.
    EXPECT_EQ(Sent("/verification/"), 1);
    EXPECT_EQ(ErrorShown(), "") << "a wrong code shows nothing";
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(popups.verification->GetGameObject().ActiveSelf());

    popups.verification->_code->SetText(std::to_string(*code));
    popups.verification->_confirmButton->Click();
    Settle();
    AccountManager& accounts = AccountManager::Instance();
    ASSERT_TRUE(accounts.CurrentAccount);
    EXPECT_EQ(accounts.CurrentAccount->id, guestID) << "the guest became the account";
    EXPECT_FALSE(accounts.IsGuest());
    EXPECT_EQ(signIns, 1);
    // The guest's stored id and token are gone, and an access and a refresh token have taken their
    // place.
    EXPECT_FALSE(Engine::PreferenceStore::Main().HasKey("GuestID"));
    EXPECT_FALSE(SecureStorageManager::GetToken(kGuestToken).has_value());
    // A missing token and an empty one both fail here, since value_or turns the first into the
    // second.
    EXPECT_FALSE(SecureStorageManager::GetToken(kAccessToken).value_or("").empty());
    EXPECT_FALSE(SecureStorageManager::GetToken(kRefreshToken).value_or("").empty());
    EXPECT_FALSE(popups.signUp->GetGameObject().ActiveSelf());
    EXPECT_EQ(popups.signUp->_password->GetText(), "") << "the password is not kept";

    // The address is now taken: the server's text, after one request.
    ::Velmora::Ref<Account> second = Run(DAOAccount::Instance().CreateGuestAccount());
    ASSERT_NE(second, nullptr);
    accounts.SetAccount(second);
    popups.signUp->Show();
    FillSignUp("a.player@example.com", "another", kPassword, kPassword, true, true);
    popups.signUp->_signupButton->Click();
    Settle();
    // Shown as the server words it, unlike a refused log-in, which has one fixed text.
    EXPECT_EQ(ErrorShown(), "This e-mail address is already registered.");
}

TEST_F(AccountPopupsTest, LogInRefusedKeepsTheTokensThenLogOutAndLogInSwitchCleanly) {
    const int guestID = guest->id;
    SignUpAs("b.player@example.com", "bplayer");
    ASSERT_FALSE(AccountManager::Instance().IsGuest());
    const int accountID = AccountManager::Instance().CurrentAccount->id;

    popups.profile->Show();
    Frames(30);
    popups.profile->Logout();
    Settle();
    AccountManager& accounts = AccountManager::Instance();
    // The sign-up used up the stored guest, so there is none to go back to and the log-out creates
    // one with another id.
    ASSERT_TRUE(accounts.IsGuest()) << "a new guest after a sign-up";
    EXPECT_NE(accounts.CurrentAccount->id, guestID);
    EXPECT_TRUE(accounts.AccessToken.empty());
    EXPECT_FALSE(SecureStorageManager::GetToken(kRefreshToken).has_value());
    const int newGuest = accounts.CurrentAccount->id;
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("GuestID"), newGuest);
    EXPECT_EQ(popups.profile->_username->GetText(), "Guest_" + std::to_string(newGuest));

    LogInAs("b.player@example.com", "Wrong!pass1");
    EXPECT_EQ(ErrorShown(), LogInPopup::UserError());
    EXPECT_TRUE(accounts.IsGuest());
    // A refused log-in stores no access token and leaves the guest in place.
    EXPECT_FALSE(SecureStorageManager::GetToken(kAccessToken).has_value());
    CloseError();

    LogInAs("b.player@example.com", kPassword);
    ASSERT_FALSE(accounts.IsGuest()) << ErrorShown();
    EXPECT_EQ(accounts.CurrentAccount->id, accountID);
    // One sign-in from the sign-up and one from the log-in; the refused attempt does not count.
    EXPECT_EQ(signIns, 2);
    // Logging in leaves the stored guest id alone, which is what lets the next log-out return to
    // that guest instead of creating another.
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("GuestID"), newGuest) << "the guest stays";

    // With no answer to the log-out the device still signs out, back to its guest.
    Drop("/accounts/logout");
    popups.profile->Logout();
    Settle();
    ASSERT_TRUE(accounts.IsGuest());
    EXPECT_EQ(accounts.CurrentAccount->id, newGuest);
    EXPECT_TRUE(accounts.AccessToken.empty());
    // The earlier log-out and this unanswered one. Dropped requests are recorded as well, so a
    // retry would make it three.
    EXPECT_EQ(Sent("/accounts/logout"), 2) << "one attempt each";
}

TEST_F(AccountPopupsTest, LogOutsRestoreOneGuestAtATimeAndReplaceARefusedOne) {
    SignUpAs("g.player@example.com", "gplayer");
    AccountManager& accounts = AccountManager::Instance();
    ASSERT_FALSE(accounts.IsGuest());
    // Guests were already requested while the test was being set up, so only the difference
    // counts.
    const int guestsBefore = Sent("POST /guests");
    // No frame runs between the two calls, so the second arrives while the first is still waiting
    // for its guest. It must not start a second creation or raise a second log-out event.
    accounts.Logout();
    accounts.Logout();  // a second sign-out before the first guest came back
    FramesUntil([&] { return accounts.IsGuest(); });
    Settle();
    ASSERT_TRUE(accounts.IsGuest());
    EXPECT_EQ(Sent("POST /guests") - guestsBefore, 1) << "no orphaned guest";
    EXPECT_EQ(logOuts, 1);
    const int stored = accounts.CurrentAccount->id;

    LogInAs("g.player@example.com", kPassword);
    ASSERT_FALSE(accounts.IsGuest());
    // Spoils the stored credential so that the server refuses the guest the log-out tries to
    // restore.
    accounts.SetGuestToken("not-the-guests-credential");
    popups.profile->Logout();
    Settle();
    ASSERT_TRUE(accounts.IsGuest()) << "a refused stored guest gives a new one, not a retry";
    EXPECT_NE(accounts.CurrentAccount->id, stored);
    // The stored id follows the replacement, so a later start does not ask for the refused guest
    // again.
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("GuestID"), accounts.CurrentAccount->id);
    EXPECT_EQ(ErrorShown(), "");
}

TEST_F(AccountPopupsTest, AConfirmedCodeThatNoSignUpAwaitsReleasesTheWaitingScreen) {
    // Asks for a code directly, without the sign-up form, so the confirmed code meets no sign-up
    // that is waiting for it. The waiting screen must still be released, although nothing follows
    // that would do it.
    auto asked = Run(DAOAccount::Instance().AskForVerification(guest->id, "h.player@example.com"));
    ASSERT_TRUE(asked && asked->verification_id > 0);
    std::optional<int> code = MailedCode("h.player@example.com");
    ASSERT_TRUE(code.has_value());
    popups.verification->Show(asked->verification_id);
    popups.verification->_code->SetText(std::to_string(*code));
    popups.verification->_confirmButton->Click();
    Settle();
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(popups.verification->GetGameObject().ActiveSelf());
    EXPECT_TRUE(AccountManager::Instance().IsGuest()) << "the closed sign-up form created nothing";
}

// No answer is a refusal: the player is told, the waiting screen goes, the popup stays.
TEST_F(AccountPopupsTest, AStepWithoutAnAnswerSaysSoAndKeepsThePopup) {
    popups.signUp->Show();
    FillSignUp("f.player@example.com", "fplayer", kPassword, kPassword, true, true);
    // Matches the request for a code but not the check of one, whose path goes on with an id.
    Drop("/verification");
    popups.signUp->_signupButton->Click();
    Settle();
    EXPECT_EQ(ErrorShown(), AccountFeedback::kUnreachable);
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(popups.signUp->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popups.verification->GetGameObject().ActiveSelf());
    CloseError();

    // Answers are back. The button is pressed without filling the form again, which works only if
    // the failed step kept its text.
    Drop("");
    popups.signUp->_signupButton->Click();
    Settle();
    ASSERT_TRUE(popups.verification->GetGameObject().ActiveSelf());
    std::optional<int> code = MailedCode("f.player@example.com");
    ASSERT_TRUE(code.has_value());
    popups.verification->_code->SetText(std::to_string(*code));
    // The id is known only after the server has answered, so the path to cut off is put together
    // here.
    const std::string check =
        "/verification/" + std::to_string(popups.verification->VerificationID());
    Drop(check);
    popups.verification->_confirmButton->Click();
    Settle();
    EXPECT_EQ(ErrorShown(), AccountFeedback::kUnreachable);
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(popups.verification->GetGameObject().ActiveSelf());
    EXPECT_EQ(popups.verification->_code->GetText(), std::to_string(*code)) << "the code stays";
    CloseError();

    // The same rule for the third popup: the request gets no answer, so it stays open with the
    // message shown.
    Drop("/passwordreset");
    popups.forgotPassword->Show();
    popups.forgotPassword->_email->SetText("f.player@example.com");
    popups.forgotPassword->_sendButton->Click();
    Settle();
    EXPECT_EQ(ErrorShown(), AccountFeedback::kUnreachable);
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(popups.forgotPassword->GetGameObject().ActiveSelf());
    EXPECT_TRUE(AccountManager::Instance().IsGuest());
}

TEST_F(AccountPopupsTest, LogInChecksForEmptyFieldsOnlyAndNeverShowsTheServersWords) {
    struct Row {
        const char* email;
        const char* password;
        int requests;
    };
    // The numbers are running totals over all rows. Empty fields stop the first two before a
    // request; "not an address" goes out because only emptiness is checked here, and the last row
    // makes two.
    for (const Row& row : std::vector<Row>{{"", kPassword, 0},
                                           {"nobody@example.com", "", 0},
                                           {"not an address", "x", 1},
                                           {"nobody@example.com", kPassword, 2}}) {
        LogInAs(row.email, row.password);
        // Every refusal by the server shows the same text, whether the address is malformed or
        // unknown.
        EXPECT_EQ(ErrorShown(),
                  row.requests == 0 ? SignUpPopup::FieldError() : LogInPopup::UserError())
            << row.email;
        EXPECT_EQ(Sent("/accounts/login"), row.requests) << "no format check: " << row.email;
        EXPECT_FALSE(waiting);
        EXPECT_TRUE(AccountManager::Instance().IsGuest());
        CloseError();
    }
}

TEST_F(AccountPopupsTest, DeletionNeedsTheToggleSendsOneRequestAndSignsOutOnlyWhenConfirmed) {
    SignUpAs("c.player@example.com", "cplayer");
    AccountManager& accounts = AccountManager::Instance();
    ASSERT_FALSE(accounts.IsGuest());
    const int accountID = accounts.CurrentAccount->id;
    DeleteAccountPopup& popup = *popups.deleteAccount;
    popup.Show();
    Frames(30);
    EXPECT_FALSE(popup._deleteButton->Interactable());
    EXPECT_FLOAT_EQ(popup._deleteButtonCG->Alpha(), 0.5f);
    // A click on a button that is not interactable has no effect, so nothing is sent.
    popup._deleteButton->Click();
    Frames(10);
    EXPECT_EQ(Sent("DELETE"), 0) << "impossible with the toggle off";

    failDeletions = true;
    popup._confirmToggle->SetIsOn(true);
    popup._deleteButton->Click();
    Settle();
    EXPECT_EQ(ErrorShown(), "Your account could not be deleted. Please retry.");
    EXPECT_EQ(accounts.CurrentAccount->id, accountID);
    EXPECT_FALSE(accounts.IsGuest());
    // Usable again after the failure, with the toggle still on, so the player can retry without
    // starting over.
    EXPECT_TRUE(popup._deleteButton->Interactable());
    CloseError();

    failDeletions = false;
    // The failed attempt is already in the list, so only the difference counts.
    const int before = Sent("DELETE");
    // Two clicks and a direct call come before any frame has run. The first one must block the
    // others by itself, without waiting for its reply.
    popup._deleteButton->Click();
    popup._deleteButton->Click();
    popup.DeleteAccount();
    Settle();
    EXPECT_EQ(Sent("DELETE") - before, 1) << "a double tap sends one request";
    EXPECT_TRUE(accounts.IsGuest());
    EXPECT_NE(accounts.CurrentAccount->id, accountID);
}

TEST_F(AccountPopupsTest, ForgotAndResetCheckInOrderThenTheNewPasswordWorks) {
    SignUpAs("d.player@example.com", "dplayer");
    popups.profile->Logout();
    Settle();
    ASSERT_TRUE(AccountManager::Instance().IsGuest());

    ForgotPasswordPopup& forgot = *popups.forgotPassword;
    // Checked on the client: an empty field first, then the format, where "ab@b" fails. Neither
    // row sends a request.
    for (auto [email, text] : std::vector<std::pair<std::string, std::string>>{
             {"", "You need to complete every field in order to reset your password."},
             {"ab@b", "Your email is not a valid email address format."}}) {
        forgot.Show();
        forgot._email->SetText(email);
        forgot._sendButton->Click();
        Settle();
        EXPECT_EQ(ErrorShown(), text);
        CloseError();
    }
    EXPECT_EQ(Sent("/passwordreset"), 0);
    forgot._email->SetText("d.player@example.com");
    forgot._sendButton->Click();
    Settle();
    ResetPasswordVerificationPopup& reset = *popups.resetPassword;
    ASSERT_TRUE(reset.GetGameObject().ActiveSelf()) << ErrorShown();
    std::optional<int> code = MailedCode("d.player@example.com");
    ASSERT_TRUE(code.has_value());

    const std::string good = "N3w!passw0rd";
    struct Row {
        std::string code, password, confirm, text;
    };
    // As in the sign-up test, a wrong code that keeps six digits, so that the server refuses it
    // and not the format check.
    const std::string wrong = std::to_string(*code == 999999 ? 100000 : *code + 1);
    // One row for each check in turn: a missing field, the form of the code, the strength of the
    // password, the confirmation, and last the server's own answer. The first row also has a wrong
    // confirmation, yet the missing code is what gets reported.
    for (const Row& row : std::vector<Row>{
             {"", good, "other", AccountFeedback::kResetIncomplete},
             {"12345", good, good, AccountFeedback::kResetCodeFormat},
             {std::to_string(*code), "weakpass", "weakpass", AccountFeedback::kResetWeakPassword},
             {std::to_string(*code), good, good + "x", AccountFeedback::kResetMismatch},
             {wrong, good, good, "Invalid or expired code."}}) {
        reset._code->SetText(row.code);
        reset._newPassword->SetText(row.password);
        reset._newPasswordConfirm->SetText(row.confirm);
        reset._confirmButton->Click();
        Settle();
        EXPECT_EQ(ErrorShown(), row.text) << row.code;
        CloseError();
    }
    // The request that mailed the code ends without the slash and is not counted, so this is the
    // last row alone.
    EXPECT_EQ(Sent("/passwordreset/"), 1) << "only the wrong code went out";
    // The same code still works after a wrong one was tried.
    reset._code->SetText(std::to_string(*code));
    reset._newPassword->SetText(good);
    reset._newPasswordConfirm->SetText(good);
    reset._confirmButton->Click();
    Settle();
    EXPECT_EQ(ErrorShown(), "Your password has been changed. Please log in.");
    CloseError();

    // Both passwords are tried: the old one must fail and the new one succeed, so the change is
    // known to have reached the server.
    LogInAs("d.player@example.com", kPassword);
    EXPECT_TRUE(AccountManager::Instance().IsGuest()) << "the old password is refused";
    CloseError();
    LogInAs("d.player@example.com", good);
    EXPECT_FALSE(AccountManager::Instance().IsGuest()) << ErrorShown();
}

TEST_F(AccountPopupsTest, TheAgreementLinksOpenTheServersPages) {
    std::vector<std::string> opened;
    // Catches the addresses instead of opening a browser. The handler refers to a local list, so
    // it is removed again as soon as the clicks are done.
    Engine::Application::SetOpenUrlHandler(
        [&opened](std::string_view url) { opened.emplace_back(url); });
    popups.signUp->Show();
    Frames(30);
    Engine::GameObject& window = *popups.signUp->GetGameObject().FindChild("Window");
    for (const char* link :
         {"TermsOfServiceRow/TermsOfServiceLink", "PrivacyPolicyRow/PrivacyPolicyLink"})
        window.FindChild(link)->GetComponent<Engine::Button>()->Click();
    Engine::Application::SetOpenUrlHandler(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    httplib::Client http(backend->BaseUrl());
    for (const std::string& url : opened) {
        // The links carry the address of the fixture's HTTP server. Cutting it off leaves the
        // path, which is then fetched from the backend directly to show that the page exists
        // there.
        std::string path = url.substr(server.BaseUrl().size());
        auto page = http.Get(path);
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 200) << path;
        EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
    }
    EXPECT_EQ(opened[0], server.BaseUrl() + "/pages/terms");
    EXPECT_EQ(opened[1], server.BaseUrl() + "/pages/privacy");
}

TEST_F(AccountPopupsTest, AKeyStoreThatCannotKeepTheSessionSaysSo) {
    // Replaced before the sign-up, which is when the tokens are stored. The account is signed in
    // for now, but without a kept refresh token it would not last, and the player is told so.
    KeystoreManager::SetStore(std::make_unique<ForgetfulKeyStore>());
    SignUpAs("e.player@example.com", "eplayer");
    EXPECT_FALSE(AccountManager::Instance().IsGuest()) << "signed in for this run";
    EXPECT_EQ(ErrorShown(), AccountFeedback::kSessionNotKept);
}

TEST_F(AccountPopupsTest, TheReferralCodeLocksSignUpUntilTheBackendHasAnswered) {
    SignUpPopup& popup = *popups.signUp;
    popup.Show();
    Frames(30);
    struct Row {
        std::string code;
        bool usable;
        int requests;
    };
    // No code is seeded on this server: a ten-character code is refused by the backend.
    for (const Row& row : std::vector<Row>{{"ABCDE1234", false, 0},
                                           {"", true, 0},
                                           {"ABCDE12345", false, 1},
                                           {"\u00c9BCDE12345", false, 2},
                                           {"", true, 2}}) {
        popup._referral->SetText(row.code);
        if (AccountRules::HasReferralLength(row.code)) {
            EXPECT_TRUE(popup._referral->ReadOnly()) << "locked while the backend is asked";
        }
        // The field turns writable again when the answer is in. Where nothing was asked, this ends
        // at once.
        FramesUntil([&] { return !popup._referral->ReadOnly(); });
        Frames(2);
        EXPECT_EQ(popup._signupButton->Interactable(), row.usable) << row.code;
        EXPECT_EQ(Sent("/referral_code"), row.requests) << row.code;
    }
}

TEST_F(AccountPopupsTest, PasswordsAreMaskedOnEveryOpeningAndTheirRulesFollowTheText) {
    SignUpPopup& popup = *popups.signUp;
    popup.Show();
    Frames(30);
    Engine::InputField& password = *popup._password;
    EXPECT_TRUE(password.PasswordMask());
    // The button that shows the password sits next to the field, so it is reached through their
    // common parent.
    Engine::Button* show = password.GetGameObject()
                               .Parent()
                               ->FindChild("PasswordShow")
                               ->GetComponent<Engine::Button>();
    show->Click();
    EXPECT_FALSE(password.PasswordMask());
    // Closed while the text is readable, so the reopened popup has to put the mask back by itself.
    popup.Hide();
    Frames(30);
    popup.Show();
    Frames(30);
    EXPECT_TRUE(password.PasswordMask()) << "reopening masks again";

    Engine::GameObject* rules =
        popup.GetGameObject().FindChild("Window")->FindChild("PasswordRequirements");
    ASSERT_NE(rules, nullptr);
    // The rules are tied to the field's focus: they appear when it becomes active and go when it
    // is left.
    password.ActivateInputField();
    Frames(30);
    EXPECT_TRUE(rules->ActiveSelf());
    // Nine characters with lower and upper case, a digit and a special sign, so all five marks are
    // valid. Sign-up still refuses this password for its space, which has no mark of its own.
    password.SetText("Abc def1!");
    auto* ui = rules->GetComponent<PasswordRequirementsUI>();
    for (Engine::Image* indicator : {ui->_lengthIndicator, ui->_lowerIndicator, ui->_upperIndicator,
                                     ui->_numberIndicator, ui->_specialIndicator}) {
        // The fields named as sprites are compared with the indicator's colour, so it is the tint
        // that tells valid from wrong.
        EXPECT_EQ(indicator->GetColor(), ui->_validSprite) << "no indicator for the space";
    }
    password.SetText("abc");
    EXPECT_EQ(ui->_upperIndicator->GetColor(), ui->_wrongSprite);
    password.DeactivateInputField();
    Frames(30);
    EXPECT_FALSE(rules->ActiveSelf());
}

// The server never hears of the creation: the player is told, the guest and its coins stay,
// and asking again signs up.
TEST_F(AccountPopupsTest, ACreationWithoutAnAnswerLosesNothingAndARetrySignsUp) {
    // Remembered so that the test can show the guest's credential unchanged after the failure.
    const std::string guestToken = SecureStorageManager::GetToken(kGuestToken).value_or("");
    ASSERT_FALSE(guestToken.empty());
    // Cuts off only the request that turns this guest into an account. The mailed code is still
    // asked for and confirmed, so the failure comes at the last step.
    Drop("/accounts/guests/" + std::to_string(guest->id));
    SignUpAs("g.player@example.com", "gplayer");
    EXPECT_EQ(ErrorShown(), AccountFeedback::kSignUpFailed);
    EXPECT_FALSE(waiting);
    AccountManager& accounts = AccountManager::Instance();
    ASSERT_TRUE(accounts.CurrentAccount);
    EXPECT_TRUE(accounts.IsGuest());
    EXPECT_EQ(accounts.CurrentAccount->id, guest->id);
    EXPECT_EQ(SecureStorageManager::GetToken(kGuestToken).value_or(""), guestToken);
    // No session has been stored either, so the player is still fully the guest and not something
    // in between.
    EXPECT_FALSE(SecureStorageManager::GetToken(kRefreshToken).has_value());
    EXPECT_TRUE(popups.signUp->GetGameObject().ActiveSelf()) << "the form is kept";
    EXPECT_EQ(popups.signUp->_email->GetText(), "g.player@example.com");
    EXPECT_EQ(signIns, 0);
    CloseError();

    Drop("");
    // The kept form is sent again without being filled in. This goes through a new verification,
    // and MailedCode then picks the newer of the two codes sent to the address.
    popups.signUp->_signupButton->Click();
    Settle();
    ASSERT_TRUE(popups.verification->GetGameObject().ActiveSelf()) << ErrorShown();
    std::optional<int> code = MailedCode("g.player@example.com");
    ASSERT_TRUE(code.has_value());
    popups.verification->_code->SetText(std::to_string(*code));
    popups.verification->_confirmButton->Click();
    Settle();
    EXPECT_FALSE(accounts.IsGuest()) << ErrorShown();
    // The same id after the retry: the guest was converted, not replaced.
    EXPECT_EQ(accounts.CurrentAccount->id, guest->id);
    EXPECT_EQ(signIns, 1);
}

// A code seeded on the server unlocks the sign-up and shows the valid mark; with no answer
// the button stays locked and the player is told.
TEST_F(AccountPopupsTest, AKnownReferralCodeUnlocksSignUpAndNoAnswerKeepsItLocked) {
    // Written straight into the database of the running server. The code has ten characters, the
    // length at which the client asks the backend.
    ASSERT_TRUE(ExecuteSql(folder / "server" / "server.db",
                           "INSERT INTO referral_codes (code, owner_id) "
                           "VALUES ('FRIEND2026', NULL)"));
    SignUpPopup& popup = *popups.signUp;
    popup.Show();
    Frames(30);
    auto* checker = popup._referral->GetGameObject().Parent()->GetComponent<ReferralChecker>();
    ASSERT_NE(checker, nullptr);
    Engine::Image* icon = checker->_checkIcon;
    auto* mark = icon->GetGameObject().GetComponentInChildren<Engine::SvgImage>(true);

    popup._referral->SetText("FRIEND2026");
    FramesUntil([&] { return !popup._referral->ReadOnly(); });
    Frames(2);
    EXPECT_TRUE(popup._signupButton->Interactable());
    EXPECT_TRUE(icon->GetGameObject().ActiveSelf());
    EXPECT_EQ(icon->GetColor(), checker->_validSprite);
    // The mark is checked only where its art can be drawn, so the test also holds when it cannot.
    if (Engine::SvgArt::Drawable(PasswordRequirementsUI::kValidArt)) {
        ASSERT_NE(mark, nullptr) << "the drawn mark";
        EXPECT_EQ(mark->ArtName(), PasswordRequirementsUI::kValidArt);
    }
    EXPECT_EQ(ErrorShown(), "");

    Drop("/referral_code");
    // Another code of full length, so a new request goes out, and this one gets no answer. The
    // button locks, since the code is unconfirmed, but the field must be given back so the player
    // can change it.
    popup._referral->SetText("FRIEND2027");
    FramesUntil([&] { return !popup._referral->ReadOnly(); });
    Frames(2);
    EXPECT_FALSE(popup._signupButton->Interactable());
    EXPECT_EQ(ErrorShown(), AccountFeedback::kReferralUnverified);
    EXPECT_FALSE(popup._referral->ReadOnly()) << "the input is given back";
    CloseError();

    // The known code signs up with it.
    Drop("");
    // Typing the known code again asks the backend again and lifts the lock that the unanswered
    // check left.
    popup._referral->SetText("FRIEND2026");
    FramesUntil([&] { return !popup._referral->ReadOnly(); });
    Frames(2);
    ASSERT_TRUE(popup._signupButton->Interactable());
    SignUpAs("r.player@example.com", "rplayer");
    EXPECT_FALSE(AccountManager::Instance().IsGuest()) << ErrorShown();
}

// A name is shown as written: markup in it opens no tag on screen.
TEST_F(AccountPopupsTest, TheProfileShowsARegisteredNameLiterally) {
    // A copy of the guest with a name full of markup, set on the client alone; the server never
    // gets to judge such a name.
    auto named = std::make_shared<Account>(*guest);
    named->IsGuestAccount = false;
    named->login = "<color=red>Admin</color><b>";
    AccountManager::Instance().SetAccount(named);
    popups.profile->Show();
    Frames(30);
    // The renderer notes the texts drawn between these two calls, so exactly one frame is looked
    // at, after the popup has finished opening.
    renderer.BeginFrame(Engine::Color::Clear());
    Frames(1);
    renderer.EndFrame();
    // All texts are joined, so the name is found even if it is drawn in several pieces.
    std::string drawn;
    for (const std::string& text : renderer.LastFrameTexts()) drawn += text;
    // The zero-width spaces that keep a "<" from opening a tag are not seen.
    const std::string zeroWidthSpace = "\xE2\x80\x8B";
    // Searches anew after each removal until none is left. These three bytes are one zero-width
    // space in UTF-8.
    for (auto at = drawn.find(zeroWidthSpace); at != std::string::npos;
         at = drawn.find(zeroWidthSpace))
        drawn.erase(at, zeroWidthSpace.size());
    EXPECT_NE(drawn.find("<color=red>Admin</color><b>"), std::string::npos) << drawn;
}

// The match the previous account joined is not this one's: every switch forgets it.
TEST_F(AccountPopupsTest, EverySwitchForgetsTheLastJoinedMatch) {
    // Gives the session a match again before each switch. The previous switch has already cleared
    // it, so without this the later checks would pass without testing anything.
    auto joined = [this] {
        auto match = std::make_shared<JoinMatch>();
        match->state = true;
        match->match = std::make_shared<Match>();
        match->match->match_id = 41;
        session->JoinMatch(match);
        ASSERT_TRUE(session->MatchData());
    };
    joined();
    SignUpAs("h.player@example.com", "hplayer");
    ASSERT_FALSE(AccountManager::Instance().IsGuest());
    EXPECT_FALSE(session->MatchData()) << "after a sign-up";

    joined();
    popups.profile->Show();
    Frames(30);
    popups.profile->Logout();
    // The log-out brings the guest back through a request, so the test waits for the guest itself
    // and then lets the popups settle.
    FramesUntil([] { return AccountManager::Instance().IsGuest(); });
    Settle();
    EXPECT_FALSE(session->MatchData()) << "after a log-out";

    joined();
    // The log-in is the third way to change accounts, after the sign-up and the log-out, and has
    // to drop the match as well.
    LogInAs("h.player@example.com", kPassword);
    ASSERT_FALSE(AccountManager::Instance().IsGuest()) << ErrorShown();
    EXPECT_FALSE(session->MatchData()) << "after a log-in";
}

}  // namespace
}  // namespace Velmora
