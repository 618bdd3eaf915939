#pragma once

#include <optional>
#include <string>

#include "server/domain/domain_context.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// Mailed six-digit codes (100000-999999, so reading them as an integer loses
// nothing), kept only as a keyed hash, valid 15 minutes, five attempts, one use.
class Verifications {
  public:
    explicit Verifications(DomainContext& context) : context_(context) {}

    static constexpr int64_t kLifetimeSeconds = 15 * 60;
    static constexpr int64_t kMaxAttempts = 5;
    static constexpr int64_t kMailsPerWindow = 3;

    // True when the guest or the address has asked for too many codes lately.
    bool TooManyRequests(Transaction& tx, int64_t player_id, const std::string& email) const;
    // Creates a verification; mails the code when `send` is set. Returns its id
    // (0 when the mail could not be handed over).
    int64_t Create(Transaction& tx, const std::string& purpose, int64_t player_id,
                   const std::string& email, std::optional<int64_t> target_id, bool send) const;
    // Checks a code; a miss costs an attempt. Returns the verification row on success.
    std::optional<Row> Check(Transaction& tx, int64_t verification_id, const std::string& purpose,
                             int64_t player_id, int64_t code) const;

  private:
    std::string CodeHash(int64_t verification_id, int64_t code) const;

    DomainContext& context_;
};

}  // namespace Velmora::Server
