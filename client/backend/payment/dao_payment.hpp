#pragma once

#include <functional>

#include "client/backend/pipeline/dao_base.hpp"
#include "client/backend/records/records.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// The backend service for the shop's products and checkout, and for withdrawals.
class DAOPayment : public DAOBase {
  public:
    static DAOPayment& Instance();

    // A present, non-empty list also goes to onProductsReceived (the session state's
    // product list); an empty or missing one leaves that list as it is.
    Engine::Task<Array<VelmoraProduct>> GetAllProducts(int accountID);
    Engine::Task<Ref<TransactionResponse>> StartTransaction(int accountID, int productID);
    Engine::Task<Ref<TransactionCheck>> CheckTransaction(std::string transactionID);
    // Sends the amount in hundredths.
    Engine::Task<Ref<StandardResponse>> RetrieveBalanceWithAccount(int accountID,
                                                                   float amountToWithdraw);
    // Sends the payment e-mail, the device's public address (line feeds removed) and
    // the amount in whole units; the address is empty when its look-up fails.
    Engine::Task<Ref<StandardResponse>> RetrieveBalanceWithInfo(int accountID,
                                                                BankingInfo bankingInfo,
                                                                int amountToWithdraw);

    // Releases a withdrawal held for a new payout address (`needs_confirmation` in the
    // withdrawal's reply) with the code mailed to the account's e-mail.
    Engine::Task<Ref<StandardResponse>> ConfirmWithdrawal(int accountID, int verificationCode);

    std::function<void(const RefList<VelmoraProduct>&)> onProductsReceived;

    // The transaction id as a path segment: anything but [A-Za-z0-9-._~] is
    // percent-encoded, so an id can never change which route is called.
    static std::string PathSegment(std::string_view text);

  private:
    DAOPayment() = default;
};

}  // namespace Velmora
