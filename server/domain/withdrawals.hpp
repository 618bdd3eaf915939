#pragma once

#include "server/domain/body_reader.hpp"
#include "server/domain/domain_context.hpp"
#include "server/domain/verifications.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// Withdrawal requests: the amount moves out of the cash pot into a request an
// operator pays later. Two wire forms: hundredths for a connected payout
// account, whole units with a PayPal address. The first withdrawal to a PayPal
// address the account has not been paid to before is held, with nothing taken,
// until the player confirms the code mailed to the account's own e-mail: a
// stolen session alone cannot send the balance somewhere new.
class Withdrawals {
  public:
    Withdrawals(DomainContext& context, Verifications& verifications)
        : context_(context), verifications_(verifications) {}
    Reply Request(Transaction& tx, const Caller& caller, const BodyReader& body,
                  const std::string& peer_address) const;
    // Releases the held withdrawal the mailed code belongs to.
    Reply Confirm(Transaction& tx, const Caller& caller, const BodyReader& body) const;

  private:
    // Takes the amount from the cash pot and turns the withdrawal into a request.
    Reply Release(Transaction& tx, const Caller& caller, int64_t withdrawal_id,
                  int64_t cents) const;
    Reply Hold(Transaction& tx, const Caller& caller, int64_t cents, const std::string& address,
               const std::string& peer_address) const;
    int64_t NewId(Transaction& tx) const;

    DomainContext& context_;
    Verifications& verifications_;
};

}  // namespace Velmora::Server
