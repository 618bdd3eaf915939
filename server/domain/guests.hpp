#pragma once

#include "server/domain/cosmetics.hpp"
#include "server/domain/identity.hpp"

namespace Velmora::Server {

// Guest accounts: created per device, identified afterwards by the guest
// credential `guest_token` issued with them.
class Guests {
  public:
    Guests(DomainContext& context, Identity& identity, Cosmetics& cosmetics)
        : context_(context), identity_(identity), cosmetics_(cosmetics) {}

    // `peer` is the socket's address: new guests per address and hour are limited.
    Reply Create(Transaction& tx, const std::string& device_uid, const std::string& peer) const;
    // A repeat of a creation (same Idempotency-Key): the same guest with a fresh credential.
    Reply Reissue(Transaction& tx, const std::string& outcome) const;
    Reply Account(Transaction& tx, int64_t player_id) const;

  private:
    Reply WithNewToken(Transaction& tx, int64_t guest_id) const;

    DomainContext& context_;
    Identity& identity_;
    Cosmetics& cosmetics_;
};

}  // namespace Velmora::Server
