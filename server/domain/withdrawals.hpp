#pragma once

#include "server/domain/body_reader.hpp"
#include "server/domain/domain_context.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// Withdrawal requests: the amount moves out of the cash pot into a request an
// operator pays later. Two wire forms: hundredths for a connected payout
// account, whole units with a PayPal address.
class Withdrawals {
  public:
    explicit Withdrawals(DomainContext& context) : context_(context) {}
    Reply Request(Transaction& tx, const Caller& caller, const BodyReader& body,
                  const std::string& peer_address) const;

  private:
    DomainContext& context_;
};

}  // namespace Velmora::Server
