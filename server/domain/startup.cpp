/*
 * Builds the launch reply by collecting sections from the domain services within one transaction.
 * Two writes come first, the connection time and the quest assignment, and the sections are read
 * afterwards so that they reflect both.
 */
#include "server/domain/startup.hpp"

#include "server/domain/account_record.hpp"
#include "server/domain/global_values.hpp"

namespace Velmora::Server {

Reply Startup::Data(Transaction& tx, const Caller& caller) const {
    tx.Execute("UPDATE players SET last_connection_at = ? WHERE id = ?",
               {context_.Now(), caller.player_id});
    // Has to come before the quest section below; without it, Active would read the quests of a
    // player who may not have been given any yet.
    quests_.EnsureAssigned(tx, caller.player_id);
    auto player = AccountRecord::Load(tx, caller.player_id);
    // The caller's player row must exist, as `player` is dereferenced without a test.
    return Reply::Ok(Json{{"info", AccountRecord::Build(*player)},
                          {"is_guest", player->Int("is_guest") != 0},
                          {"match_summary", matches_.Results(tx, caller.player_id)},
                          {"owned_cosmetics", cosmetics_.Owned(tx, caller.player_id)},
                          {"equipped_cosmetics", cosmetics_.Equipped(tx, caller.player_id)},
                          {"reward_ad_eligibility", false},
                          {"reward_daily_eligibility", false},
                          {"velmora_values", GlobalValues::All(tx)},
                          {"games_and_templates", matches_.GamesAndTemplates(tx, caller.player_id)},
                          {"products", shop_.Products(tx, caller.player_id)},
                          {"cosmetics", cosmetics_.Catalogue(tx)},
                          {"levels", levels_.List(tx)},
                          {"quests", quests_.Active(tx, caller.player_id)}});
}

}  // namespace Velmora::Server
