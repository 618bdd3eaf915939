#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/domain/body_reader.hpp"
#include "server/domain/house_players.hpp"
#include "server/domain/levels.hpp"
#include "server/domain/quests.hpp"
#include "server/domain/score_checks.hpp"

namespace Velmora::Server {

// Games, tournament templates and matches: entry (fee taken in the same
// transaction), the single save, rankings, results and prize redemption.
class Matches {
  public:
    Matches(DomainContext& context, Levels& levels, Quests& quests)
        : context_(context), levels_(levels), quests_(quests), house_(context), checks_(context) {}

    static constexpr int64_t kStarterBrawlTemplateId = 46;

    // The four games with the templates offered to this player.
    Json GamesAndTemplates(Transaction& tx, int64_t player_id) const;
    // The same, written out: kept for each set of tutorials entered.
    std::shared_ptr<const std::string> GamesAndTemplatesText(Transaction& tx,
                                                             int64_t player_id) const;
    Reply Join(Transaction& tx, const Caller& caller, const BodyReader& body) const;
    Reply Save(Transaction& tx, const Caller& caller, const BodyReader& body) const;
    Reply Ranking(Transaction& tx, int64_t match_id) const;
    Json Results(Transaction& tx, int64_t player_id) const;
    Json Unredeemed(Transaction& tx, int64_t player_id) const;
    Reply Redeem(Transaction& tx, const Caller& caller, int64_t match_id) const;
    Reply RedeemAll(Transaction& tx, const Caller& caller) const;
    // House players, deadlines and finishing for every match that is due.
    void Sweep(Transaction& tx) const;
    // Brings one match up to date after one of its score checks ended.
    void Settle(Transaction& tx, int64_t match_id) const { Refresh(tx, match_id); }
    const ScoreChecks& score_checks() const { return checks_; }
    ScoreChecks& score_checks() { return checks_; }

  private:
    // The games with every template; the tutorials are filtered per player.
    struct Catalogue {
        Json games = Json::array();
        std::vector<int64_t> tutorial_ids;
    };

    Catalogue BuildCatalogue(Transaction& tx) const;
    const Catalogue& CatalogueOf(Transaction& tx) const;
    // Tutorial templates are offered until the player has entered them once.
    std::vector<int64_t> EnteredTutorials(Transaction& tx, const Catalogue& catalogue,
                                          int64_t player_id) const;
    static Json Offered(const Catalogue& catalogue, const std::vector<int64_t>& entered);
    // Brings the player's matches still being played up to date.
    void RefreshOngoing(Transaction& tx, int64_t player_id) const;
    Json TemplateRecord(Transaction& tx, const Row& tmpl) const;
    Json MatchRecord(Transaction& tx, int64_t match_id) const;
    Reply JoinReply(Transaction& tx, int64_t match_id) const;
    std::optional<Reply> TakeFee(Transaction& tx, const Caller& caller, const Row& tmpl,
                                 bool rewarded, bool first_match, int64_t fees[3]) const;
    int64_t FindOrCreateMatch(Transaction& tx, const Caller& caller, const Row& tmpl) const;
    // Brings one match up to date: deadlines, house players, forfeit, finish.
    void Refresh(Transaction& tx, int64_t match_id) const;
    // Whether play could give this save: the reported duration fits in the time since the
    // join, and the score in the game's ceiling for that duration (both with the allowance).
    bool IsPossibleSave(const Row& entry, double raw_duration, double duration,
                        int64_t score) const;
    void Finish(Transaction& tx, int64_t match_id, int64_t template_id) const;
    void Forfeit(Transaction& tx, int64_t match_id) const;
    void ScoreStarterBrawlBots(Transaction& tx, int64_t match_id, int64_t player_score) const;
    Json RedeemReply(Transaction& tx, int64_t player_id, bool state,
                     const std::string& message) const;
    int64_t Credit(Transaction& tx, int64_t player_id, int64_t match_id) const;

    DomainContext& context_;
    Levels& levels_;
    Quests& quests_;
    HousePlayers house_;
    ScoreChecks checks_;
    // Templates and their prizes do not change while the server runs.
    mutable std::mutex template_cache_mutex_;
    mutable std::unordered_map<int64_t, Json> template_cache_;
    // Built on first use: the catalogue is loaded into an empty database before the
    // server serves, and no route changes it.
    mutable std::once_flag catalogue_built_;
    mutable Catalogue catalogue_;
    mutable std::mutex catalogue_texts_mutex_;
    mutable std::map<std::vector<int64_t>, std::shared_ptr<const std::string>> catalogue_texts_;
};

}  // namespace Velmora::Server
