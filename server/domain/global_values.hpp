#pragma once

#include <string>

#include "server/domain/reply.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// The operator's global values (free-coin amounts and caps, payout bounds).
class GlobalValues {
  public:
    static double Get(Transaction& tx, const std::string& key, double fallback);
    static Json All(Transaction& tx);
};

}  // namespace Velmora::Server
