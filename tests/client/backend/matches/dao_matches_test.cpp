/*
 * Runs DAOMatches calls against a scripted backend server and checks both ends of the exchange:
 * the method, path and JSON body that arrived, and the reply or account change that came back. A
 * test first signs in with BecomeGuest or BecomeRegistered, which decides between the /guests and
 * /accounts paths, then scripts the server, runs the task to its end and reads the requests
 * received. The server keeps its request list through a test, so loops that may reuse a path
 * compare counts taken before and after the call.
 */
#include "client/backend/matches/dao_matches.hpp"

#include <functional>

#include "engine/prefs/preference_store.hpp"
#include "tests/client/backend/account/account_fixture.hpp"

namespace Velmora {
namespace {

using Testing::AccountTest;
using Testing::ScriptedReply;

// Takes the task by value so that a temporary returned by a DAO call stays alive until it has run,
// and drops the result. Tests that need the reply use Run instead.
template <class T>
void Finish(Engine::Task<T> task) {
    Testing::RunToEnd(task);
}

// The default nlohmann object is a sorted map, so keys come out in alphabetical order whatever
// order they were sent in. Expected lists must be written sorted too.
std::vector<std::string> KeysOf(const nlohmann::json& body) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) keys.push_back(key);
    return keys;
}

TEST_F(AccountTest, MatchOperationsUseTheirRoutes) {
    struct Case {
        const char* label;
        bool guest;
        std::function<void(DAOMatches&)> call;
        const char* method;
        const char* path;
    };
    // The id in each call has to fit the guest flag: 42 is the guest and 9 the registered account.
    // The ranking route belongs to the match and carries no account id.
    const Case cases[] = {
        {"join, guest", true, [](auto& d) { Finish(d.JoinMatch(42, 3, 12, false)); }, "POST",
         "/guests/42/matches/join"},
        {"join, account", false, [](auto& d) { Finish(d.JoinMatch(9, 3, 12, true)); }, "POST",
         "/accounts/9/matches/join"},
        {"first match", true, [](auto& d) { Finish(d.JoinFirstMatch(42, 1)); }, "POST",
         "/guests/42/matches/join"},
        {"save", false, [](auto& d) { Finish(d.SaveMatch(9, 77, 1200.0f, 90.0f, std::nullopt)); },
         "POST", "/accounts/9/matches/save"},
        {"history", true, [](auto& d) { Finish(d.GetAccountMatches(42)); }, "GET",
         "/guests/42/matches"},
        {"ranking", true, [](auto& d) { Finish(d.GetMatchRanking(77)); }, "GET",
         "/matches/77/ranking"},
        {"unredeemed", false, [](auto& d) { Finish(d.GetUnredeemedMatchRewards(9)); }, "GET",
         "/accounts/9/rewards/matches/unredeemed"},
        {"redeem one", true, [](auto& d) { Finish(d.RedeemMatchReward(42, 77)); }, "PUT",
         "/guests/42/rewards/matches/77/redeemall"},
        {"redeem all", false, [](auto& d) { Finish(d.RedeemAllMatchRewards(9)); }, "PUT",
         "/accounts/9/rewards/matches/redeemall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.guest ? BecomeGuest(42) : BecomeRegistered(9);
        // The replies are discarded here, so one empty array serves every route, whatever type the
        // call would read from it.
        server.Script(c.method, c.path, {{200, "[]"}});
        // Two cases post to /guests/42/matches/join, so the second starts from a count of 1 and
        // must end at 2.
        auto before = server.Received(c.method, c.path).size();
        c.call(DAOMatches::Instance());
        EXPECT_EQ(server.Received(c.method, c.path).size(), before + 1);
    }
    // Requests are listed in order of arrival, so joins[0] comes from the "join, guest" case and
    // joins[1] from "first match". Reordering the table would swap them.
    auto joins = server.Received("POST", "/guests/42/matches/join");
    ASSERT_EQ(joins.size(), 2u);
    auto join = BodyOf(joins[0]);
    EXPECT_EQ(join["game_id"], 3);
    EXPECT_EQ(join["template_id"], 12);
    EXPECT_EQ(join["isRewarded"], false);
    auto first = BodyOf(joins[1]);
    // Comparing the whole key list also proves what is left out: a first match sends no
    // template_id and no isRewarded.
    EXPECT_EQ(KeysOf(first),
              (std::vector<std::string>{"device_uid", "game_id", "ip_address", "isFirstMatch"}));
    EXPECT_EQ(first["isFirstMatch"], true);
    EXPECT_EQ(BodyOf(server.Received("PUT", "/accounts/9/rewards/matches/redeemall").at(0)).size(),
              2u)
        << "a PUT without a body of its own still carries the device fields";
}

TEST_F(AccountTest, SaveSendsTrackedQuestsOnlyWhenGiven) {
    BecomeGuest(42);
    server.Script("POST", "/guests/42/matches/save",
                  {{200, R"({"state":true,"new_level":3,"accumulated_xp":1300})"}});
    auto reply = Run(DAOMatches::Instance().SaveMatch(42, 77, 1200.0f, 90.5f, std::nullopt));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->new_level, 3);
    // An empty list is not the same as no list: nullopt leaves tracked_quests out of the body,
    // while this sends it as an empty array.
    Finish(DAOMatches::Instance().SaveMatch(42, 77, 1200.0f, 90.5f, RefList<QuestDetails>{}));
    auto quest =
        std::make_shared<QuestDetails>(QuestDetails::Make(3, "DESTROY_ITEM_NB", "BUBBLE_RED", 12));
    Finish(DAOMatches::Instance().SaveMatch(42, 77, 1200.0f, 90.5f, RefList<QuestDetails>{quest}));

    auto saves = server.Received("POST", "/guests/42/matches/save");
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(KeysOf(BodyOf(saves[0])),
              (std::vector<std::string>{"device_uid", "input_record", "ip_address",
                                        "match_duration", "match_id", "score"}));
    EXPECT_TRUE(BodyOf(saves[0])["input_record"].is_null()) << "no match was recorded";
    // The raw text is searched because parsed JSON numbers compare equal as 1200 and 1200.0, which
    // would hide a lost decimal point.
    EXPECT_NE(saves[0].body.find(R"("score":1200.0)"), std::string::npos) << saves[0].body;
    EXPECT_EQ(BodyOf(saves[1])["tracked_quests"], nlohmann::json::array());
    EXPECT_EQ(BodyOf(saves[2])["tracked_quests"][0]["quest_check_data"], "BUBBLE_RED");
}

// The record the match recorder kept goes with the save of its own match only, the save sent
// after a kill included (it reads the same keys).
TEST_F(AccountTest, SaveCarriesTheInputRecordKeptForItsMatch) {
    BecomeGuest(42);
    server.Script("POST", "/guests/42/matches/save", {{200, R"({"state":true})"}});
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
    // The record and the id of its match are kept under two keys. Both are needed, since the save
    // compares the id with its own match before attaching the record.
    prefs.SetString(DAOMatches::kLastInputRecordKey, "VlJFQwE=");
    prefs.SetInt(DAOMatches::kLastInputRecordMatchKey, 77);
    Finish(DAOMatches::Instance().SaveMatch(42, 77, 1200.0f, 90.5f, std::nullopt));
    Finish(DAOMatches::Instance().SaveMatch(42, 78, 1200.0f, 90.5f, RefList<QuestDetails>{}));
    // The store is shared, and another test saves match 77 expecting a null input_record, so the
    // keys must not outlive this test.
    prefs.DeleteKey(DAOMatches::kLastInputRecordKey);
    prefs.DeleteKey(DAOMatches::kLastInputRecordMatchKey);
    auto saves = server.Received("POST", "/guests/42/matches/save");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(BodyOf(saves[0])["input_record"], "VlJFQwE=");
    EXPECT_TRUE(BodyOf(saves[1])["input_record"].is_null()) << "another match's record";
}

// Only an accepted redemption that says it was redeemed may be collected or move the level;
// a refused or failed one comes back saying it was not, whatever its body claims.
TEST_F(AccountTest, RedemptionsApplyOnlyAnAcceptedReply) {
    struct Case {
        const char* label;
        ScriptedReply reply;
        // Tells whether a reply object comes back at all. When it is false, redeemed and message
        // are not looked at, but the level still is.
        bool present;
        bool redeemed;
        int level;
        const char* message;
    };
    // The account starts each case at level 2, so an expected level of 2 means nothing was
    // applied. In "refused" the body claims level 4 and state true, yet the 409 turns the state to
    // false and keeps only the message.
    const Case cases[] = {
        {"accepted",
         {200, R"({"state":true,"new_level":4,"accumulated_xp":2600})"},
         true,
         true,
         4,
         ""},
        {"accepted without a level", {200, R"({"state":true,"new_level":0})"}, true, true, 2, ""},
        {"nothing to redeem",
         {200, R"({"state":false,"message":"nothing to redeem"})"},
         true,
         false,
         2,
         "nothing to redeem"},
        {"refused",
         {409, R"({"state":true,"new_level":4,"message":"already redeemed"})"},
         true,
         false,
         2,
         "already redeemed"},
        {"server failure", {500, R"({"state":true,"new_level":4})"}, true, false, 2, ""},
        {"token not renewed",
         {401, R"({"state":true,"message":"Token is expired"})"},
         false,
         false,
         2,
         ""},
        {"unreadable", {200, "not json"}, false, false, 2, ""},
        {"connection dropped", {200, "{}", 0, true}, false, false, 2, ""},
    };
    BecomeRegistered(9);
    // Held by reference, so the level a redemption writes to the current account can be read here
    // and reset between cases.
    auto& account = *AccountManager::Instance().CurrentAccount;
    using Redeem = std::function<Engine::Task<Ref<MatchRedeemResponse>>()>;
    // Redeeming one match and redeeming all must treat replies alike, so both run through the same
    // eight cases.
    const std::pair<const char*, Redeem> roads[] = {
        {"/accounts/9/rewards/matches/77/redeemall",
         [] { return DAOMatches::Instance().RedeemMatchReward(9, 77); }},
        {"/accounts/9/rewards/matches/redeemall",
         [] { return DAOMatches::Instance().RedeemAllMatchRewards(9); }},
    };
    for (const auto& [path, redeem] : roads) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path) + ": " + c.label);
            // Reset for each case, because an accepted redemption leaves level 4 and 2600 points
            // behind for the next one.
            account.level = 2;
            account.accumulated_xp = 900;
            server.Script("PUT", path, {c.reply});
            const auto before = server.Received("PUT", path).size();
            auto reply = Run(redeem());
            ASSERT_EQ(reply != nullptr, c.present);
            if (reply) {
                EXPECT_EQ(reply->state, c.redeemed);
                EXPECT_EQ(reply->message.value_or(""), c.message);
            }
            EXPECT_EQ(account.level, c.level);
            // Level and experience move together: a reply with new_level 0 leaves the 900 points
            // alone as well, and only the move to level 4 brings 2600.
            EXPECT_EQ(account.accumulated_xp, c.level == 2 ? 900 : 2600);
            const auto sent = server.Received("PUT", path).size() - before;
            // A dropped connection is the one case sent twice, as no status ever arrived for it.
            EXPECT_EQ(sent, c.reply.dropConnection ? 2u : 1u) << "a failing status is not resent";
        }
    }
}

TEST_F(AccountTest, RejectedJoinReturnsTheBackendsMessage) {
    BecomeGuest(42);
    server.Script("POST", "/guests/42/matches/join",
                  {{402, R"({"state":false,"message":"Not enough coins"})"}});
    // A refusal is an answer, not a missing reply: the 402 body is read into the result so the
    // caller can show its message.
    auto reply = Run(DAOMatches::Instance().JoinMatch(42, 3, 12, false));
    ASSERT_NE(reply, nullptr);
    EXPECT_FALSE(reply->state);
    EXPECT_EQ(reply->message, "Not enough coins");
    EXPECT_EQ(server.Received("POST", "/guests/42/matches/join").size(), 1u);
}

}  // namespace
}  // namespace Velmora
