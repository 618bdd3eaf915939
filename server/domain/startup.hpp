/*
 * Declares the object that holds the shared context and the domain services from which the launch
 * reply is put together.
 */
#pragma once

#include "server/domain/cosmetics.hpp"
#include "server/domain/levels.hpp"
#include "server/domain/matches.hpp"
#include "server/domain/quests.hpp"
#include "server/domain/shop.hpp"

namespace Velmora::Server {

// Everything the client needs after launch, in one `StartupData` reply.
class Startup {
  public:
    Startup(DomainContext& context, Cosmetics& cosmetics, Levels& levels, Matches& matches,
            Quests& quests, Shop& shop)
        : context_(context),
          cosmetics_(cosmetics),
          levels_(levels),
          matches_(matches),
          quests_(quests),
          shop_(shop) {}

    Reply Data(Transaction& tx, const Caller& caller) const;

  private:
    // These are references, not copies: the context and the services must outlive this object, and
    // changes made to them elsewhere are seen here.
    DomainContext& context_;
    Cosmetics& cosmetics_;
    Levels& levels_;
    Matches& matches_;
    Quests& quests_;
    Shop& shop_;
};

}  // namespace Velmora::Server
