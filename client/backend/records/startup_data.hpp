#pragma once

#include "client/backend/records/account.hpp"
#include "client/backend/records/cosmetic.hpp"
#include "client/backend/records/game.hpp"
#include "client/backend/records/match.hpp"
#include "client/backend/records/quest.hpp"
#include "client/backend/records/record_json.hpp"
#include "client/backend/records/shop.hpp"

namespace Velmora {

// Everything the client needs after start-up.
struct StartupData {
    Text message;
    Ref<Account> info;
    bool is_guest = false;
    Array<MatchResult> match_summary;
    Array<Cosmetic> owned_cosmetics;
    Array<Cosmetic> equipped_cosmetics;
    bool reward_ad_eligibility = false;
    bool reward_daily_eligibility = false;
    Ref<GlobalValues> velmora_values;
    Array<Game> games_and_templates;
    Array<VelmoraProduct> products;
    Array<Cosmetic> cosmetics;
    Array<Level> levels;
    Array<Quest> quests;
    // Not on the wire: the HTTP status the reply came with.
    long status = 0;
};

}  // namespace Velmora
