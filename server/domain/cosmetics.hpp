#pragma once

#include "server/domain/domain_context.hpp"
#include "server/domain/reply.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// The cosmetics catalogue and what each player owns and wears.
class Cosmetics {
  public:
    explicit Cosmetics(DomainContext& context) : context_(context) {}

    static Json Record(const Row& row);
    Json Catalogue(Transaction& tx) const;
    Json Owned(Transaction& tx, int64_t player_id) const;
    Json Equipped(Transaction& tx, int64_t player_id) const;
    // A new player owns and wears the default items.
    void GrantDefaults(Transaction& tx, int64_t player_id) const;
    // Adds the item unless owned already; true when it was added.
    bool Grant(Transaction& tx, int64_t player_id, int64_t cosmetic_id) const;

    Reply Buy(Transaction& tx, const Caller& caller, int64_t cosmetic_id) const;
    Reply Equip(Transaction& tx, const Caller& caller, int64_t cosmetic_id) const;

  private:
    DomainContext& context_;
};

}  // namespace Velmora::Server
