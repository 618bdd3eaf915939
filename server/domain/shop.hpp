#pragma once

#include "server/domain/domain_context.hpp"
#include "server/domain/reply.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// Products, checkout transactions and their credit. A purchase is credited once,
// on the change from pending to paid: by the provider's signed notice, or by the
// sandbox checkout's pay action when the server runs with the sandbox provider.
class Shop {
  public:
    explicit Shop(DomainContext& context) : context_(context) {}

    Json Products(Transaction& tx, int64_t player_id) const;
    Reply StartTransaction(Transaction& tx, const Caller& caller, int64_t product_id) const;
    Reply Check(Transaction& tx, const std::string& transaction_id) const;
    // The sandbox checkout: the page and its two actions. `nullopt` = unknown id.
    std::optional<std::string> CheckoutPage(Transaction& tx, const std::string& transaction_id,
                                            const std::string& base_path) const;
    std::optional<std::string> Settle(Transaction& tx, const std::string& transaction_id,
                                      bool paid) const;
    // The provider's notice: credits (state "paid") or closes ("cancelled") a pending
    // transaction. The caller has checked the notice's signature.
    Reply ApplyProviderNotice(Transaction& tx, const Json& notice) const;
    static bool IsTransactionId(const std::string& text);

  private:
    // The page the player pays on: the provider's, or the sandbox's own.
    std::string CheckoutUrl(const std::string& transaction_id) const;

    DomainContext& context_;
};

}  // namespace Velmora::Server
