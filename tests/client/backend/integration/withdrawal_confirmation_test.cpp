/*
 * Follows a withdrawal to a new address through its three stages: held, confirmed by a mailed
 * code, and taken from the balance. NewAccountWithCash prepares a paid account over plain HTTP and
 * then gives its id and token to the client's AccountManager, so that the DAOPayment calls act for
 * that account. Codes come from the outbox file, where LastCode returns the latest one, so the
 * sign-up code has to be noted before the withdrawal is requested. The final balance is read with
 * a separate HTTP client.
 */
#include <httplib.h>

#include <fstream>

#include "client/backend/payment/dao_payment.hpp"
#include "tests/client/backend/account/account_fixture.hpp"
#include "tests/client/backend/integration/server_process.hpp"

namespace Velmora {
namespace {

using Json = nlohmann::json;

// A registered account with cash bought on the sandbox checkout of a real server; the client
// withdraws to a PayPal address the account never used and confirms it with the mailed code.
class WithdrawalConfirmationTest : public Testing::AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        backend = std::make_unique<Testing::ServerProcess>(
            folder / "server", std::vector<std::string>{"--sandbox-payments"});
        ASSERT_TRUE(backend->IsRunning());
        EnvironmentConfig::OverrideServerUrl(backend->BaseUrl());
        // Points the client's IP lookup at the test server as well, so that it needs no outside
        // service.
        DatabaseManager::SetIpEchoUrl(backend->BaseUrl() + "/");
        Testing::UseFreshDeviceUid();
        http = std::make_unique<httplib::Client>(backend->BaseUrl());
    }
    // Undone in reverse: the HTTP client goes before the server it talks to, and the server before
    // the base fixture.
    void TearDown() override {
        http.reset();
        backend.reset();
        AccountTest::TearDown();
    }

    // The code of the last mail the outbox holds for this address.
    std::string LastCode(const std::string& email) const {
        std::ifstream in(folder / "server" / "outbox.jsonl");
        std::string line, code;
        while (std::getline(in, line)) {
            // A line that does not parse gives a value that is not an object, and is skipped.
            Json mail = Json::parse(line, nullptr, false);
            if (mail.is_object() && mail["to"] == email) code = mail["code"];
        }
        return code;
    }

    // A failed ASSERT here leaves only this helper, not the test. accountID then stays 0, which is
    // why the test checks it again after the call.
    void NewAccountWithCash() {
        const Testing::CashAccount account =
            Testing::NewAccountWithCash(*backend, folder / "server", email);
        ASSERT_NE(account.id, 0);
        accountID = account.id;
        BecomeRegistered(accountID);
        AccountManager::Instance().SetAccessToken(account.accessToken);
    }

    std::unique_ptr<Testing::ServerProcess> backend;
    std::unique_ptr<httplib::Client> http;
    const std::string email = "payee@example.com";
    int accountID = 0;
};

TEST_F(WithdrawalConfirmationTest, ANewAddressIsPaidOnlyAfterTheMailedCode) {
    NewAccountWithCash();
    ASSERT_NE(accountID, 0);
    // Kept so that the withdrawal's code can be told from this one.
    std::string signupCode = LastCode(email);
    // The request is accepted but held: `state` is true, and needs_confirmation says that the
    // money waits for the code.
    auto held = Run(DAOPayment::Instance().RetrieveBalanceWithInfo(
        accountID, BankingInfo::FromPayPalEmail("new@example.org"), 10));
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->state);
    EXPECT_TRUE(held->needs_confirmation);
    std::string code = LastCode(email);
    ASSERT_NE(code, signupCode) << "a withdrawal code was mailed to the account";

    // A wrong code that still has six digits: 123456 becomes 123457, while 999999 + 1 would have
    // seven, so that case uses 100000.
    int wrong = std::stoi(code) == 999999 ? 100000 : std::stoi(code) + 1;
    // The wrong code is tried first, to show that a refusal does not use up the held withdrawal:
    // the right code still works afterwards.
    auto refused = Run(DAOPayment::Instance().ConfirmWithdrawal(accountID, wrong));
    ASSERT_NE(refused, nullptr) << "a refusal is decoded";
    EXPECT_FALSE(refused->state);
    EXPECT_FALSE(refused->error.value_or("").empty());

    auto confirmed = Run(DAOPayment::Instance().ConfirmWithdrawal(accountID, std::stoi(code)));
    ASSERT_NE(confirmed, nullptr);
    EXPECT_TRUE(confirmed->state);
    EXPECT_EQ(confirmed->message.value_or(""), "Your withdrawal of $10.00 has been requested.");
    auto again = Run(DAOPayment::Instance().ConfirmWithdrawal(accountID, std::stoi(code)));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->state) << "a code releases one withdrawal";

    // Asks the server itself rather than the client's account object. One withdrawal of 10 from
    // 19.99 leaves 9.99, so neither the refused code nor the repeated one took anything.
    auto account = http->Get("/accounts/" + std::to_string(accountID),
                             {{"access_token", AccountManager::Instance().AccessToken}});
    ASSERT_TRUE(account);
    EXPECT_DOUBLE_EQ(Json::parse(account->body)["hard_currency_amount"].get<double>(), 9.99);
}

}  // namespace
}  // namespace Velmora
