/*
 * Takes a purchase from its start to the credited balance on a real server, once for each way the
 * checkout can end. StartTransaction yields a page address and a transaction id, the scripted
 * checkout acts on the page, CheckTransaction asks the server for its verdict, and HardBalance
 * reads the account anew. The client talks to the process directly, because SetUp redirects its
 * server URL before the first request.
 */
#include "client/backend/payment/dao_payment.hpp"
#include "engine/services/browser/scripted_checkout_service.hpp"
#include "tests/client/backend/account/account_fixture.hpp"
#include "tests/client/backend/integration/server_process.hpp"

namespace Velmora {
namespace {

using Step = Engine::ScriptedCheckoutService::Step;

// One run of the test: how the server is started, what the script does on the page, and whether
// the purchase must count as paid. `name` becomes part of the test's name, so it must be unique
// and free of spaces.
struct CheckoutCase {
    const char* name;
    bool sandbox;
    Step step;
    bool paid;
};

// A guest buys product 3 ($19.99 + $4.00 bonus) on a real server; the scripted checkout plays
// the player's part on the page the server gave, and only the server's check says paid.
class ScriptedCheckoutTest : public Testing::AccountTest,
                             public testing::WithParamInterface<CheckoutCase> {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        std::vector<std::string> arguments;
        if (GetParam().sandbox) arguments.push_back("--sandbox-payments");
        backend = std::make_unique<Testing::ServerProcess>(folder / "server", arguments);
        ASSERT_TRUE(backend->IsRunning());
        // Has to come before the guest is created, or that request would go to another address.
        EnvironmentConfig::OverrideServerUrl(backend->BaseUrl());
        Testing::UseFreshDeviceUid();
        guest = Run(DAOAccount::Instance().CreateGuestAccount());
        ASSERT_NE(guest, nullptr);
        AccountManager::Instance().SetAccount(guest);
    }
    void TearDown() override {
        backend.reset();
        AccountTest::TearDown();
    }

    // Asks the server each time. A failed fetch gives -1, which matches neither 0 nor 19.99 and so
    // cannot pass for an empty balance.
    float HardBalance() {
        auto account = Run(DAOAccount::Instance().GetAccountFromID(guest->id, true));
        return account ? account->hard_currency_amount : -1.0f;
    }

    std::unique_ptr<Testing::ServerProcess> backend;
    Ref<Account> guest;
};

TEST_P(ScriptedCheckoutTest, OnlyAPaidPageCreditsAndOnlyOnce) {
    const CheckoutCase& c = GetParam();
    Engine::ScriptedCheckoutService checkout(c.step);
    auto started = Run(DAOPayment::Instance().StartTransaction(guest->id, 3));
    if (!c.sandbox) {
        // Without the sandbox the server hands out no page the script could press.
        if (started) {
            // Open returns an error text that is empty on success, so a page that could be used
            // would fail here.
            EXPECT_FALSE(Run(checkout.Open(started->url.value_or(""))).empty());
        }
        EXPECT_FLOAT_EQ(HardBalance(), 0.0f);
        return;
    }
    ASSERT_NE(started, nullptr);
    std::string url = started->url.value_or("");
    // Cancelling and closing also count as success for the script; whether money moved is told by
    // the check that follows.
    EXPECT_EQ(Run(checkout.Open(url)), "");
    auto check = Run(DAOPayment::Instance().CheckTransaction(started->transaction_id.value_or("")));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->state, c.paid);
    EXPECT_FLOAT_EQ(HardBalance(), c.paid ? 19.99f : 0.0f);

    // The page again (a second tap, a replayed script): closed, nothing pressed, paid once.
    if (c.step != Step::Close) {
        // Pay and Cancel settle the page, so opening it again must report an error. Close settles
        // nothing and is left out.
        EXPECT_NE(Run(checkout.Open(url)), "");
    }
    // A second credit would show as 39.98.
    EXPECT_FLOAT_EQ(HardBalance(), c.paid ? 19.99f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Steps, ScriptedCheckoutTest,
                         testing::Values(CheckoutCase{"SandboxPay", true, Step::Pay, true},
                                         CheckoutCase{"SandboxCancel", true, Step::Cancel, false},
                                         CheckoutCase{"SandboxClose", true, Step::Close, false},
                                         CheckoutCase{"NoSandboxPay", false, Step::Pay, false}),
                         [](const testing::TestParamInfo<CheckoutCase>& info) {
                             // Names the runs by case instead of by index, as in "SandboxPay".
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Velmora
