#pragma once

#include <optional>
#include <string>

#include "server/domain/reply.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// The `Account` record and the lookups of a player row.
class AccountRecord {
  public:
    static std::optional<Row> Load(Transaction& tx, int64_t player_id);
    // Sent only to the account's owner: holds balances and the e-mail.
    static Json Build(const Row& player);
    // The name shown in rankings: the id for a guest, the login otherwise.
    static std::string PublicName(const Row& player);
    // {"new_level", "accumulated_xp"} of a player (level 1, xp 0 when unknown).
    static Json LevelAndXp(Transaction& tx, int64_t player_id);
};

}  // namespace Velmora::Server
