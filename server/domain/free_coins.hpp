#pragma once

#include "server/domain/domain_context.hpp"
#include "server/domain/reply.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// The free coin reward: a fixed amount, capped per UTC day and per hour-long
// window that starts at the first redemption in it.
class FreeCoins {
  public:
    explicit FreeCoins(DomainContext& context) : context_(context) {}
    Reply Redeem(Transaction& tx, const Caller& caller) const;

  private:
    DomainContext& context_;
};

}  // namespace Velmora::Server
