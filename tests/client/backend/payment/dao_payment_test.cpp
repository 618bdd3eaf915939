/*
 * Checks the product list, the checkout steps and the withdrawals of DAOPayment against a scripted
 * server. Checkout is a chain, in which the transaction id from the start reply names the
 * verification route. The two kinds of withdrawal share one route but differ in the unit of their
 * amount and in the fields they add.
 */
#include "client/backend/payment/dao_payment.hpp"

#include "tests/client/backend/account/account_fixture.hpp"

namespace Velmora {
namespace {

using Testing::AccountTest;

TEST_F(AccountTest, OnlyANonEmptyProductListReplacesTheHeldOne) {
    BecomeGuest(42);
    int replaced = 0;
    // The handler captures a local by reference and sits on a shared instance, so it has to be
    // cleared before this test returns.
    DAOPayment::Instance().onProductsReceived = [&](const RefList<VelmoraProduct>& products) {
        replaced = static_cast<int>(products.size());
    };
    // Replies are used in order: the first request gets the empty list, the second gets one
    // product.
    server.Script("GET", "/guests/42/products",
                  {{200, "[]"}, {200, R"([{"product_id":5,"type":"premium","price":4.99}])"}});
    auto empty = Run(DAOPayment::Instance().GetAllProducts(42));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(replaced, 0);
    auto list = Run(DAOPayment::Instance().GetAllProducts(42));
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(list->front()->IsPremium());
    DAOPayment::Instance().onProductsReceived = nullptr;
}

TEST_F(AccountTest, CheckoutRoutes) {
    BecomeGuest(42);
    server.Script("POST", "/guests/42/products/5/payment",
                  {{200, R"({"url":"http://127.0.0.1/checkout/ab12","transaction_id":"ab12"})"}});
    auto started = Run(DAOPayment::Instance().StartTransaction(42, 5));
    ASSERT_NE(started, nullptr);
    server.Script("GET", "/payment/ab12/verification", {{200, R"({"state":false})"}});
    auto check = Run(DAOPayment::Instance().CheckTransaction(*started->transaction_id));
    ASSERT_NE(check, nullptr) << "not paid yet is still a reply";
    EXPECT_FALSE(check->state);

    // Letters, digits, dash, dot, underscore and tilde pass unchanged. Slash, question mark and
    // equals sign are percent-encoded, so an id holding them stays a single path segment.
    EXPECT_EQ(DAOPayment::PathSegment("ab12-CD_3.x~"), "ab12-CD_3.x~");
    EXPECT_EQ(DAOPayment::PathSegment("../accounts/9?x=1"), "..%2Faccounts%2F9%3Fx%3D1");
}

TEST_F(AccountTest, WithdrawalsSendTheirOwnUnits) {
    BecomeRegistered(9);
    // The look-up answers in plain text with a line break at the end, which shows below which
    // field is trimmed.
    server.Script("GET", "/ip", {{200, "203.0.113.7\n", 0, false, "text/plain"}});
    server.Script(
        "POST", "/accounts/9/balance/withdraw",
        {{200, R"({"state":true,"message":"Your withdrawal of $25.00 has been requested."})"}});
    auto withAccount = Run(DAOPayment::Instance().RetrieveBalanceWithAccount(9, 25));
    ASSERT_NE(withAccount, nullptr);
    auto withInfo = Run(DAOPayment::Instance().RetrieveBalanceWithInfo(
        9, BankingInfo::FromPayPalEmail("pay@example.org"), 25));
    ASSERT_NE(withInfo, nullptr);

    auto sent = server.Received("POST", "/accounts/9/balance/withdraw");
    ASSERT_EQ(sent.size(), 2u);
    // The same argument of 25 is sent in different units: multiplied by 100 to 2500 here, but left
    // as 25 when banking details go along.
    EXPECT_EQ(BodyOf(sent[0])["amount"], 2500);
    auto info = BodyOf(sent[1]);
    EXPECT_EQ(info["amount"], 25);
    EXPECT_EQ(info["paypal_email"], "pay@example.org");
    EXPECT_EQ(info["account_ip_address"], "203.0.113.7");
    EXPECT_EQ(info["ip_address"], "203.0.113.7\n") << "the pipeline's own field stays untrimmed";
}

// The server records the connection's own address, so a failed look-up does not stop it.
TEST_F(AccountTest, WithdrawalWithoutAnAddressSendsItEmpty) {
    BecomeRegistered(9);
    server.Script("GET", "/ip", {{503, "down"}});
    server.Script("POST", "/accounts/9/balance/withdraw",
                  {{200, R"({"state":true,"message":"requested"})"}});
    auto reply = Run(DAOPayment::Instance().RetrieveBalanceWithInfo(
        9, BankingInfo::FromPayPalEmail("pay@example.org"), 25));
    ASSERT_NE(reply, nullptr);
    auto sent = server.Received("POST", "/accounts/9/balance/withdraw");
    ASSERT_EQ(sent.size(), 1u);
    // The field must be present as an empty string. A missing key would read as null and fail this
    // comparison.
    EXPECT_EQ(BodyOf(sent[0])["account_ip_address"], "");
    EXPECT_EQ(BodyOf(sent[0])["amount"], 25);
}

}  // namespace
}  // namespace Velmora
