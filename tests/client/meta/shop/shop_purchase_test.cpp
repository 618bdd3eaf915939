/*
 * Runs whole shop purchases through the real shop screen, a server process and a scripted checkout
 * page. Set-up starts the server, creates a guest account on it and waits for the product cards;
 * Buy then taps a card and steps the loop until the purchase has ended. The test compares the
 * outcome with the balance held by the client and the one fetched back from the server. Every
 * checkout case runs the same body, and only a paid one goes on to a second purchase.
 */
#include <gtest/gtest.h>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/shop/product_container_ui.hpp"
#include "client/meta/shop/shop_screen.hpp"
#include "client/meta/shop/shop_screen_builder.hpp"
#include "client/ui/browser_popup.hpp"
#include "client/ui/error_popup.hpp"
#include "client/ui/menu_navigation_bar.hpp"
#include "engine/core/game_object.hpp"
#include "engine/services/browser/scripted_checkout_service.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/client/backend/integration/server_process.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

using Step = Engine::ScriptedCheckoutService::Step;

// Kept in a static because the handler is a free function with no fixture to write to. The value
// outlives a test, so SetUp has to clear it.
bool& WaitingShown() {
    static bool shown = false;
    return shown;
}
void OnWaiting(bool shown) {
    WaitingShown() = shown;
}

// sandbox decides whether the server gets the --sandbox-payments switch, step is what the scripted
// page does, and paid is whether money should arrive. shownError is the last popup message
// expected.
struct PurchaseCase {
    const char* name;
    bool sandbox;
    Step step;
    bool paid;
    const char* shownError;
};

// A guest buys the third card ($19.99 + $4.00 bonus) from the shop against a real server;
// the scripted checkout plays the player's part on the page, and the harness's part (Close)
// is played here. Only the server's check moves the balance.
class ShopPurchaseTest : public testing::TestWithParam<PurchaseCase> {
  protected:
    void SetUp() override {
        WaitingShown() = false;
        AccountManager::Instance().Reset();
        ErrorPopup::Reset();
        std::vector<std::string> arguments;
        if (GetParam().sandbox) arguments.push_back("--sandbox-payments");
        // The process id and the case name keep test processes running side by side out of each
        // other's folders. Leftovers under the same name are deleted before the server starts.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmora-shop-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::remove_all(folder_);
        server_ = std::make_unique<Testing::ServerProcess>(folder_ / "server", arguments);
        ASSERT_TRUE(server_->IsRunning());
        EnvironmentConfig::OverrideServerUrl(server_->BaseUrl());
        Testing::UseFreshDeviceUid();
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Subscribe(
            Engine::EventHandler<bool>(&OnWaiting));
        Engine::BrowserService::SetCurrent(&checkout_);
        Engine::GameObject::Create("Session").AddComponent<SessionManager>();
        Ref<Account> guest;
        // The lambda object is gone once this statement ends, while the coroutine may still be
        // suspended, so the target comes in as a parameter, which the coroutine frame keeps, and
        // not as a capture. It still refers to the local guest, which is why the loop runs until
        // guest is filled.
        Engine::Scheduler::Main().Spawn([](Ref<Account>& out) -> Engine::Task<> {
            out = co_await DAOAccount::Instance().CreateGuestAccount();
        }(guest));
        ASSERT_TRUE(loop_.RunUntil([&] { return guest != nullptr; }));
        AccountManager::Instance().SetAccount(guest);
        Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Menu");
        navigation_ = std::make_unique<MenuNavigationBar>(MenuNavigationBar::Build(canvas));
        Engine::GameObject& popups = Engine::UiFactory::CreateCanvas("Popups", 10);
        shop_ = &BuildShopScreen(canvas, popups, *navigation_);
        shop_->DisplayScreen();
        // Cards appear some frames after DisplayScreen, and Buy indexes them without a check, so
        // set-up waits for the three that the test needs.
        ASSERT_TRUE(loop_.RunUntil([this] { return shop_->Cards().size() >= 3; }));
    }
    // Also runs when an assertion in SetUp has failed, so each step must cope with a half-built
    // fixture. The server object goes before its folder is deleted.
    void TearDown() override {
        Engine::BrowserService::SetCurrent(nullptr);
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Unsubscribe(
            Engine::EventHandler<bool>(&OnWaiting));
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        AccountManager::Instance().Reset();
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    // Fetches the account anew from the server instead of trusting the client's copy. If no
    // account arrives it returns -1, which matches neither expected balance, 0 nor 19.99.
    float ServerHardBalance() {
        const int id = AccountManager::Instance().CurrentAccount->id;
        Ref<Account> account;
        Engine::Scheduler::Main().Spawn([](Ref<Account>& out, int guestId) -> Engine::Task<> {
            out = co_await DAOAccount::Instance().GetAccountFromID(guestId, true);
        }(account, id));
        loop_.RunUntil([&] { return account != nullptr; });
        return account ? account->hard_currency_amount : -1.0f;
    }

    // Taps Buy on a card twice, as a double tap would, and plays the flow to its end.
    void Buy(std::size_t card) {
        Engine::Button* buy = shop_->Cards()[card]->_buyButton;
        // The second tap must not start a purchase of its own: two payments would leave 39.98
        // where the test expects 19.99.
        buy->Click();
        buy->Click();
        BrowserPopup* popup = BrowserPopup::Instance();
        ASSERT_NE(popup, nullptr);
        // The player (the harness) closes a page the poll does not close by itself.
        loop_.RunUntil([&] { return !shop_->PurchaseRunning() || popup->IsOpen(); });
        // The purchase may end without a page ever opening, so the popup is checked first. With
        // Step::Pay the page is left alone, as the flow is expected to close it.
        if (popup->IsOpen() && GetParam().step != Step::Pay) {
            loop_.RunFrames(10);
            popup->Close();
        }
        ASSERT_TRUE(loop_.RunUntil([this] { return !shop_->PurchaseRunning(); }, 60.0));
    }

    Testing::ClientTestLoop loop_;
    std::filesystem::path folder_;
    std::unique_ptr<Testing::ServerProcess> server_;
    Engine::ScriptedCheckoutService checkout_{GetParam().step};
    std::unique_ptr<MenuNavigationBar> navigation_;
    ShopScreen* shop_ = nullptr;
};

TEST_P(ShopPurchaseTest, CreditedOnlyOnTheServersWordAndOnce) {
    const PurchaseCase& c = GetParam();
    Buy(2);
    ASSERT_TRUE(shop_->LastPurchase());
    // Copied by value, because the second purchase below replaces the stored outcome and the two
    // transaction ids are compared at the end.
    const ShopScreen::PurchaseOutcome outcome = *shop_->LastPurchase();
    EXPECT_EQ(outcome.ok, c.paid);
    EXPECT_FLOAT_EQ(outcome.price, 19.99f);
    EXPECT_EQ(ErrorPopup::LastMessage(), c.shownError);
    EXPECT_FALSE(WaitingShown()) << "the menu is never left covered";
    EXPECT_FALSE(BrowserPopup::Instance()->IsOpen());
    // The bonus is held in a field of its own, so the main balance is 19.99 and not 23.99.
    const float expected = c.paid ? 19.99f : 0.0f;
    EXPECT_FLOAT_EQ(ServerHardBalance(), expected);
    EXPECT_FLOAT_EQ(AccountManager::Instance().CurrentAccount->hard_currency_amount, expected);
    if (!c.paid) return;
    EXPECT_FLOAT_EQ(AccountManager::Instance().CurrentAccount->hard_currency_amount_bonus, 4.0f);
    // The cards were rebuilt under the flow; the next tap on a new card starts a new checkout.
    ASSERT_GE(shop_->Cards().size(), 1u);
    shop_->Cards()[0]->_buyButton->Click();
    EXPECT_TRUE(shop_->PurchaseRunning()) << "input works after a success";
    ASSERT_TRUE(loop_.RunUntil([this] { return !shop_->PurchaseRunning(); }, 60.0));
    EXPECT_TRUE(shop_->LastPurchase()->ok);
    EXPECT_NE(shop_->LastPurchase()->transactionId, outcome.transactionId);
}

// NoSandbox uses the same Pay step as SandboxPay but expects no credit: the page's action alone is
// not enough when the server runs without sandbox payments.
INSTANTIATE_TEST_SUITE_P(Checkouts, ShopPurchaseTest,
                         testing::Values(PurchaseCase{"SandboxPay", true, Step::Pay, true, ""},
                                         PurchaseCase{"SandboxCancel", true, Step::Cancel, false,
                                                      ShopScreen::kPaymentFailed},
                                         PurchaseCase{"SandboxClose", true, Step::Close, false,
                                                      ShopScreen::kPaymentFailed},
                                         PurchaseCase{"NoSandbox", false, Step::Pay, false, ""}),
                         [](const testing::TestParamInfo<PurchaseCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Velmora
