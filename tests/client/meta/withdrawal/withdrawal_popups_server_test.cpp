/*
 * Runs the withdrawal popups against a real server process, from the shop's request to the balance
 * left after payment. Requests from the client reach the scripted server of the base fixture,
 * whose fallback records them and passes them on, so tests can count them, read their bodies or
 * drop them. Replies return through the HTTP client, which is pumped once a frame, and the waiting
 * screen event tells Settle when one has been handled. The code needed to release money is read
 * from the server's outbox file.
 */
#include <chrono>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "client/backend/account/account_manager.hpp"
#include "client/meta/account/account_popups_builder.hpp"
#include "client/meta/account/sign_up_popup.hpp"
#include "client/meta/shop/shop_screen.hpp"
#include "client/meta/withdrawal/banking_information_popup.hpp"
#include "client/meta/withdrawal/withdraw_popup.hpp"
#include "client/meta/withdrawal/withdrawal_code_popup.hpp"
#include "client/meta/withdrawal/withdrawal_popups_builder.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/information_popup_builder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/net/http_client.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/tween/tween_phase.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/client/backend/account/account_fixture.hpp"
#include "tests/client/backend/integration/server_process.hpp"

namespace Velmora {
namespace {

using Json = nlohmann::json;
using Testing::ReceivedRequest;
using Testing::ScriptedReply;

// The withdrawal popups as the shop builds them, against a real server with the sandbox
// checkout: a registered account with $19.99 of cash ($4.00 of it bonus) withdraws to a
// PayPal address it never used, which the code mailed to the account releases.
class WithdrawalPopupsTest : public Testing::AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The server keeps its data under this test's own folder, which is also where the mailed
        // codes are looked up.
        backend = std::make_unique<Testing::ServerProcess>(
            folder / "server", std::vector<std::string>{"--sandbox-payments"});
        ASSERT_TRUE(backend->IsRunning());
        Testing::UseFreshDeviceUid();
        // Requests without a scripted reply end up here. The list is filled in this handler and
        // read by Sent and LastBody, so all three take the mutex.
        server.Fallback([this](const ReceivedRequest& request) {
            std::lock_guard<std::mutex> lock(mutex);
            sent.push_back(request);
            // The search matches anywhere in the path, so both the withdrawal and its confirmation
            // are dropped while the flag is set. The request is recorded first and still counts as
            // sent.
            if (dropWithdrawals && request.path.find("/withdraw") != std::string::npos)
                return ScriptedReply{0, "", 0, true};
            return Testing::ForwardToServer(backend->BaseUrl(), request);
        });
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Subscribe(
            this, &WithdrawalPopupsTest::Waiting);
        Engine::UiSystem::Main().SetRenderer(&renderer);
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::UiSystem::Main().Install(*engine);
        Engine::InstallTweenPhase(*engine);
        // Without this hook finished requests would never be delivered, and Settle would run into
        // its time limit.
        engine->AddPhaseHook(Engine::FramePhase::PlatformEvents,
                             [] { Engine::HttpClient::Main().Pump(); });
        using Engine::UiFactory::CreateCanvas;
        BuildInformationPopup(CreateCanvas("Info", 20));
        Engine::GameObject& popupCanvas = CreateCanvas("Popups", 10);
        Engine::GameObject& header = Engine::UiFactory::CreateRect("Header", CreateCanvas("Menu"));
        // The account popups are needed for the sign-up popup, to which the shop sends guests.
        const AccountPopups account = BuildAccountPopups(popupCanvas, header);
        popups = BuildWithdrawalPopups(popupCanvas);
        shop = &Engine::GameObject::Create("Shop").AddComponent<ShopScreen>();
        shop->_withdrawPopup = popups.withdraw;
        shop->_signUpPopup = account.signUp;
        signUp = account.signUp;
        engine->RunFrame();
        // This comes last because fetching the account needs the fallback and the HTTP pump
        // already in place.
        NewAccountWithCash();
    }
    void TearDown() override {
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Unsubscribe(
            this, &WithdrawalPopupsTest::Waiting);
        // A failed server start leaves SetUp before the engine exists, so tear-down has to cope
        // with a null engine.
        if (engine) {
            engine->Shutdown();
            engine.reset();
            // The renderer is a member of the fixture and dies with it, so the UI system must let
            // go of it first.
            Engine::UiSystem::Main().SetRenderer(nullptr);
        }
        backend.reset();
        AccountTest::TearDown();
    }
    void Waiting(bool shown) { waiting = shown; }

    // Reads the whole outbox, one JSON object a line, and keeps the last code mailed to the
    // address, so a newer code replaces an older one. Lines that do not parse are skipped instead
    // of throwing, and the result is empty when no code was mailed.
    std::optional<int> MailedCode(const std::string& address) {
        std::ifstream in(folder / "server" / "outbox.jsonl");
        std::optional<int> code;
        for (std::string line; std::getline(in, line);) {
            Json mail = Json::parse(line, nullptr, false);
            if (mail.is_object() && mail.value("to", "") == address && mail.contains("code"))
                code = std::stoi(mail["code"].get<std::string>());
        }
        return code;
    }
    // The account is created on the server first; the client then takes over its id and access
    // token and fetches the balance. The check on 19.99 makes a wrong start show here and not in a
    // later amount.
    void NewAccountWithCash() {
        const Testing::CashAccount account =
            Testing::NewAccountWithCash(*backend, folder / "server", kEmail);
        ASSERT_NE(account.id, 0);
        BecomeRegistered(account.id);
        AccountManager::Instance().SetAccessToken(account.accessToken);
        Run(AccountManager::Instance().UpdateAccount(false));
        ASSERT_FLOAT_EQ(Hard(), 19.99f);
    }

    float Hard() const { return AccountManager::Instance().CurrentAccount->hard_currency_amount; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Replies come on the wall clock: frames until the waiting screen goes, then the tweens.
    void Settle() {
        // Two frames let the click send its request and raise the waiting screen; without them the
        // loop below could see no waiting and end at once.
        Frames(2);
        // The limit of ten seconds turns a reply that never comes into a failed check instead of
        // an endless loop.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waiting && std::chrono::steady_clock::now() < end) engine->RunFrame();
        Frames(30);
    }
    // Matching the end of the path keeps the two steps apart: "/balance/withdraw" does not count
    // "/withdraw/confirm".
    int Sent(const std::string& suffix) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& request : sent) n += request.path.ends_with(suffix);
        return n;
    }
    // Searches from the newest request back and gives a null JSON value when none matches.
    Json LastBody(const std::string& suffix) {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->path.ends_with(suffix)) return BodyOf(*it);
        return {};
    }
    // An empty string means that no message is showing, so a popup that is hidden but still holds
    // its old text does not count.
    std::string Shown() {
        InformationPopup* info = InformationPopup::Instance();
        if (!info || !info->GetGameObject().ActiveSelf()) return "";
        return info->Description();
    }
    void CloseShown() {
        InformationPopup::Instance()->Hide();
        Frames(30);
    }
    static bool IsOpen(const Popup* popup) { return popup->GetGameObject().ActiveSelf(); }
    // The amount typed into the withdraw popup, then its Confirm, up to the PayPal form.
    void AskFor(const std::string& amount, const std::string& email) {
        shop->RequestWithdraw();
        Frames(30);
        ASSERT_TRUE(IsOpen(popups.withdraw));
        popups.withdraw->_amountInput->SetText(amount);
        popups.withdraw->_confirmButton->Click();
        Frames(30);
        ASSERT_TRUE(IsOpen(popups.bankingInformation));
        popups.bankingInformation->_payPalEmail->SetText(email);
        popups.bankingInformation->_confirmButton->Click();
        Settle();
    }

    static constexpr const char* kEmail = "payee@example.com";
    std::unique_ptr<Testing::ServerProcess> backend;
    Engine::NullRenderer renderer;
    // Declared after the renderer, so the engine is destroyed before it.
    std::unique_ptr<Engine::Engine> engine;
    WithdrawalPopups popups;
    ShopScreen* shop = nullptr;
    SignUpPopup* signUp = nullptr;
    std::mutex mutex;
    std::vector<ReceivedRequest> sent;
    bool dropWithdrawals = false;
    bool waiting = false;
};

TEST_F(WithdrawalPopupsTest, TheAmountIsCappedAndOnlyWholeAmountsWithinTheLimitsGoOn) {
    shop->RequestWithdraw();
    Frames(30);
    WithdrawPopup& withdraw = *popups.withdraw;
    ASSERT_TRUE(IsOpen(&withdraw));
    EXPECT_EQ(withdraw._balanceText->GetText(), "$19.99");
    EXPECT_EQ(withdraw._bonusText->GetText(), "$4.00");
    // The bonus cannot be withdrawn: 19.99 less 4.00 leaves 15.99.
    EXPECT_EQ(withdraw._withdrawableText->GetText(), "$15.99");
    struct Case {
        const char* typed;
        const char* shown;
        bool goesOn;
    };
    // Typing above the cash balance gives its whole part, which Confirm then takes.
    for (const Case& c :
         {Case{"9", "9", false}, Case{"10.0", "10.0", false}, Case{"1e1", "1e1", false},
          Case{"19,5", "19,5", false}, Case{"80", "19", true}}) {
        withdraw._amountInput->SetText(c.typed);
        EXPECT_EQ(withdraw._amountInput->GetText(), c.shown) << c.typed;
        withdraw._confirmButton->Click();
        Frames(30);
        EXPECT_EQ(IsOpen(popups.bankingInformation), c.goesOn) << c.typed;
    }
    EXPECT_FALSE(IsOpen(&withdraw));
    // The form must carry the capped amount, not the 80 that was typed.
    EXPECT_EQ(popups.bankingInformation->Amount(), 19);

    // An empty e-mail keeps the form open and sends nothing.
    popups.bankingInformation->_confirmButton->Click();
    Frames(30);
    EXPECT_EQ(Shown(), BankingInformationPopup::kIncomplete);
    EXPECT_TRUE(IsOpen(popups.bankingInformation));
    EXPECT_FALSE(waiting);
    EXPECT_EQ(Sent("/balance/withdraw"), 0);
}

// The code popup is the only way to a new address's money; a code releases one withdrawal,
// and a second ask for the same money is refused with the server's words.
TEST_F(WithdrawalPopupsTest, ANewAddressIsPaidOnceAfterTheMailedCode) {
    AskFor("10", "new@example.org");
    EXPECT_EQ(Sent("/balance/withdraw"), 1);
    EXPECT_EQ(LastBody("/balance/withdraw")["amount"], 10);
    EXPECT_EQ(LastBody("/balance/withdraw")["paypal_email"], "new@example.org");
    WithdrawalCodePopup& code = *popups.code;
    ASSERT_TRUE(IsOpen(&code)) << Shown();
    EXPECT_NE(code._message->GetText().find("mailed"), std::string::npos);
    EXPECT_FLOAT_EQ(Hard(), 19.99f) << "nothing is paid before the code";
    // The code popup opens only once the server has asked for a code, so the mail is already in
    // the outbox.
    const int mailed = *MailedCode(kEmail);

    // The wrong code is made from the right one and keeps six digits: 123456 gives 123457, while
    // 999999 would grow to seven and gives 100000 instead.
    code._code->SetText(std::to_string(mailed == 999999 ? 100000 : mailed + 1));
    code._confirmButton->Click();
    Settle();
    EXPECT_FALSE(Shown().empty()) << "a wrong code is refused in the server's words";
    EXPECT_TRUE(IsOpen(&code)) << "the player can try again";
    CloseShown();

    code._code->SetText(std::to_string(mailed));
    code._confirmButton->Click();
    // The second click comes before any frame has run, while the first request is still on its
    // way.
    code._confirmButton->Click();
    Settle();
    // One of the two is the wrong code sent earlier, so the double click added just one.
    EXPECT_EQ(Sent("/withdraw/confirm"), 2) << "a double tap sends the code once";
    EXPECT_EQ(Shown(), "Your withdrawal of $10.00 has been requested.");
    EXPECT_FALSE(IsOpen(&code));
    // 19.99 less the 10 paid out; the refused code took nothing.
    EXPECT_FLOAT_EQ(Hard(), 9.99f);
    EXPECT_FALSE(waiting);
    CloseShown();

    // The same code again: the server refuses, and the popup says so.
    code.Show("");
    code._code->SetText(std::to_string(mailed));
    code._confirmButton->Click();
    Settle();
    EXPECT_EQ(Shown(), "This code is not right, was already used or has expired.");
    EXPECT_FLOAT_EQ(Hard(), 9.99f);
    CloseShown();
    code.Hide();
    Frames(30);

    // The balance left is below the minimum: the input is capped and Confirm goes nowhere.
    shop->RequestWithdraw();
    Frames(30);
    popups.withdraw->_amountInput->SetText("10");
    // With 9.99 left the cap is 9, which is under the minimum of 10, so no amount can be
    // confirmed.
    EXPECT_EQ(popups.withdraw->_amountInput->GetText(), "9");
    popups.withdraw->_confirmButton->Click();
    Frames(30);
    EXPECT_FALSE(IsOpen(popups.bankingInformation));
}

TEST_F(WithdrawalPopupsTest, NoReplyShowsNothingAndAFailedAddressLookUpStillSends) {
    dropWithdrawals = true;
    AskFor("10", "new@example.org");
    // With no reply there are no words from the server to show, so the message popup must stay
    // closed.
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(waiting) << "the waiting screen goes without a reply";
    EXPECT_FALSE(IsOpen(popups.code));
    EXPECT_FLOAT_EQ(Hard(), 19.99f);

    dropWithdrawals = false;
    // A scripted reply comes before the fallback, so only the address look-up fails while the
    // withdrawal still reaches the real server.
    server.Script("GET", "/ip", {{503, "down"}});
    AskFor("10", "new@example.org");
    // The failed look-up gives an empty address in the body instead of holding the withdrawal
    // back.
    EXPECT_EQ(LastBody("/balance/withdraw")["account_ip_address"], "");
    EXPECT_TRUE(IsOpen(popups.code)) << Shown();
    EXPECT_FALSE(waiting);
}

TEST_F(WithdrawalPopupsTest, AGuestIsSentToSignUp) {
    // Only the kind of account changes, its id stays, so the guest check alone must decide which
    // popup opens.
    BecomeGuest(AccountManager::Instance().CurrentAccount->id);
    shop->RequestWithdraw();
    Frames(30);
    EXPECT_FALSE(IsOpen(popups.withdraw));
    EXPECT_TRUE(IsOpen(signUp));
}

}  // namespace
}  // namespace Velmora
