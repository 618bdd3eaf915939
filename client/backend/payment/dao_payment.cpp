/*
 * Turns shop, checkout and withdrawal calls into typed backend requests: a method builds its path,
 * and a body where there is one, awaits the request through DAOBase and returns the record, an
 * absent one meaning no reply. Shop and checkout calls pass false for ignoreFailState, so a
 * failure's body is dropped; withdrawal calls pass true, so a refusal can still be read as a
 * StandardResponse.
 */
#include "client/backend/payment/dao_payment.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "client/backend/account/account_manager.hpp"
#include "engine/log/log.hpp"

// Paths and bodies are named locals, never temporaries inside a co_await expression:
// this compiler does not keep such temporaries safely across the suspension.

namespace Velmora {

using Engine::Task;

DAOPayment& DAOPayment::Instance() {
    static DAOPayment instance;
    return instance;
}

std::string DAOPayment::PathSegment(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps isalnum defined for bytes above 127 and keeps c >> 4 within the 16
    // digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // A slash is 0x2F, so it becomes % then digits[2] and digits[15]: "a/b" turns into
            // "a%2Fb" and stays one segment.
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

Task<Array<VelmoraProduct>> DAOPayment::GetAllProducts(int accountID) {
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/products";
    auto products =
        co_await SendRequest<Array<VelmoraProduct>>("GET", std::move(path), std::nullopt, false);
    // The callback runs before the caller resumes, so whatever it updates is already in place when
    // the caller gets the list.
    if (products && !products->empty() && onProductsReceived) onProductsReceived(*products);
    co_return products;
}

Task<Ref<TransactionResponse>> DAOPayment::StartTransaction(int accountID, int productID) {
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/products/" +
                       std::to_string(productID) + "/payment";
    co_return co_await SendRequest<Ref<TransactionResponse>>("POST", std::move(path), std::nullopt,
                                                             false);
}

Task<Ref<TransactionCheck>> DAOPayment::CheckTransaction(std::string transactionID) {
    std::string path = "/payment/" + PathSegment(transactionID) + "/verification";
    co_return co_await SendRequest<Ref<TransactionCheck>>("GET", std::move(path), std::nullopt,
                                                          false);
}

Task<Ref<StandardResponse>> DAOPayment::RetrieveBalanceWithAccount(int accountID,
                                                                   float amountToWithdraw) {
    // Rounds instead of truncating, because a float often sits just under its decimal value: 0.29f
    // times 100.0 is about 28.999999, which a plain cast would turn into 28, not 29.
    WithdrawAmountBody body{static_cast<int>(std::lround(amountToWithdraw * 100.0))};
    std::string path = "/accounts/" + std::to_string(accountID) + "/balance/withdraw";
    co_return co_await SendRequestWith<Ref<StandardResponse>>("POST", std::move(path), body, true);
}

Task<Ref<StandardResponse>> DAOPayment::RetrieveBalanceWithInfo(int accountID,
                                                                BankingInfo bankingInfo,
                                                                int amountToWithdraw) {
    // The server records the connection's own address and never trusts this one, so a
    // failed look-up sends it empty rather than dropping the withdrawal.
    auto address = co_await DatabaseManager::GetIP();
    if (!address) Engine::Log::Warning("Withdrawal: the device's address could not be looked up");
    std::string clean = address.value_or("");
    clean.erase(
        std::remove_if(clean.begin(), clean.end(), [](char c) { return c == '\n' || c == '\r'; }),
        clean.end());
    // This amount goes out unscaled, while RetrieveBalanceWithAccount multiplies by 100 for the
    // same route: 12 is sent as 12 here and as 1200 there. The body type must therefore stay
    // matched to its unit.
    WithdrawPayPalBody body{bankingInfo.payPalEmail, clean, amountToWithdraw};
    std::string path = "/accounts/" + std::to_string(accountID) + "/balance/withdraw";
    co_return co_await SendRequestWith<Ref<StandardResponse>>("POST", std::move(path), body, true);
}

Task<Ref<StandardResponse>> DAOPayment::ConfirmWithdrawal(int accountID, int verificationCode) {
    VerificationCodeBody body{verificationCode};
    std::string path = "/accounts/" + std::to_string(accountID) + "/balance/withdraw/confirm";
    co_return co_await SendRequestWith<Ref<StandardResponse>>("POST", std::move(path), body, true);
}

}  // namespace Velmora
