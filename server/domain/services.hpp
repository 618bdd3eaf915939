/*
 * Builds the domain services around one shared `DomainContext` and hands some of them to others,
 * so that, for instance, sign-up and password reset work on the same `Identity` and
 * `Verifications`. Routes reach a service through its public member.
 */
#pragma once

#include "server/domain/account_access.hpp"
#include "server/domain/cosmetics.hpp"
#include "server/domain/free_coins.hpp"
#include "server/domain/guests.hpp"
#include "server/domain/idempotency.hpp"
#include "server/domain/identity.hpp"
#include "server/domain/levels.hpp"
#include "server/domain/matches.hpp"
#include "server/domain/password_reset.hpp"
#include "server/domain/quests.hpp"
#include "server/domain/shop.hpp"
#include "server/domain/sign_up.hpp"
#include "server/domain/startup.hpp"
#include "server/domain/verifications.hpp"
#include "server/domain/withdrawals.hpp"

namespace Velmora::Server {

// Every domain service, wired once; the routes call into these.
struct Services {
    // Members are constructed in the order they are declared below, whatever the order of this
    // list. A service whose constructor calls into another must therefore be declared after it.
    explicit Services(DomainContext& context)
        : context(context),
          identity(context),
          idempotency(context),
          cosmetics(context),
          levels(context, cosmetics),
          quests(context),
          matches(context, levels, quests),
          shop(context),
          free_coins(context),
          withdrawals(context, verifications),
          verifications(context),
          guests(context, identity, cosmetics),
          sign_up(context, identity, verifications, cosmetics),
          access(context, identity, sign_up),
          reset(context, identity, verifications),
          startup(context, cosmetics, levels, matches, quests, shop) {}

    // Held by reference, so the context must outlive this object. `SignUp` also keeps references
    // to its sibling members here: a copied or moved `Services` would leave them pointing into the
    // source, so build it once and keep it in place.
    DomainContext& context;
    Identity identity;
    Idempotency idempotency;
    Cosmetics cosmetics;
    Levels levels;
    Quests quests;
    Matches matches;
    Shop shop;
    FreeCoins free_coins;
    Withdrawals withdrawals;
    Verifications verifications;
    Guests guests;
    SignUp sign_up;
    AccountAccess access;
    PasswordReset reset;
    Startup startup;
};

}  // namespace Velmora::Server
