#include "client/backend/matches/dao_matches.hpp"

#include <functional>

#include "tests/client/backend/account/account_fixture.hpp"

namespace Velmora {
namespace {

using Testing::AccountTest;

template <class T>
void Finish(Engine::Task<T> task) {
    Testing::RunToEnd(task);
}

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
        server.Script(c.method, c.path, {{200, "[]"}});
        auto before = server.Received(c.method, c.path).size();
        c.call(DAOMatches::Instance());
        EXPECT_EQ(server.Received(c.method, c.path).size(), before + 1);
    }
    auto joins = server.Received("POST", "/guests/42/matches/join");
    ASSERT_EQ(joins.size(), 2u);
    auto join = BodyOf(joins[0]);
    EXPECT_EQ(join["game_id"], 3);
    EXPECT_EQ(join["template_id"], 12);
    EXPECT_EQ(join["isRewarded"], false);
    auto first = BodyOf(joins[1]);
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
    Finish(DAOMatches::Instance().SaveMatch(42, 77, 1200.0f, 90.5f, RefList<QuestDetails>{}));
    auto quest =
        std::make_shared<QuestDetails>(QuestDetails::Make(3, "DESTROY_ITEM_NB", "BUBBLE_RED", 12));
    Finish(DAOMatches::Instance().SaveMatch(42, 77, 1200.0f, 90.5f, RefList<QuestDetails>{quest}));

    auto saves = server.Received("POST", "/guests/42/matches/save");
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(KeysOf(BodyOf(saves[0])),
              (std::vector<std::string>{"device_uid", "ip_address", "match_duration", "match_id",
                                        "score"}));
    EXPECT_NE(saves[0].body.find(R"("score":1200.0)"), std::string::npos) << saves[0].body;
    EXPECT_EQ(BodyOf(saves[1])["tracked_quests"], nlohmann::json::array());
    EXPECT_EQ(BodyOf(saves[2])["tracked_quests"][0]["quest_check_data"], "BUBBLE_RED");
}

TEST_F(AccountTest, RedemptionsCopyLevelAndExperienceButNeverLevelZero) {
    BecomeRegistered(9);
    auto& account = *AccountManager::Instance().CurrentAccount;
    account.level = 2;
    account.accumulated_xp = 900;
    server.Script("PUT", "/accounts/9/rewards/matches/redeemall",
                  {{400, R"({"state":false,"new_level":4,"accumulated_xp":2600})"},
                   {200, R"({"state":false,"message":"nothing to redeem"})"}});
    auto refused = Run(DAOMatches::Instance().RedeemAllMatchRewards(9));
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->state);
    EXPECT_EQ(account.level, 4) << "copied whatever the state says";
    EXPECT_EQ(account.accumulated_xp, 2600);

    Finish(DAOMatches::Instance().RedeemAllMatchRewards(9));
    EXPECT_EQ(account.level, 4) << "a reply without a level changes nothing";
    EXPECT_EQ(account.accumulated_xp, 2600);
}

TEST_F(AccountTest, RejectedJoinReturnsTheBackendsMessage) {
    BecomeGuest(42);
    server.Script("POST", "/guests/42/matches/join",
                  {{402, R"({"state":false,"message":"Not enough coins"})"}});
    auto reply = Run(DAOMatches::Instance().JoinMatch(42, 3, 12, false));
    ASSERT_NE(reply, nullptr);
    EXPECT_FALSE(reply->state);
    EXPECT_EQ(reply->message, "Not enough coins");
    EXPECT_EQ(server.Received("POST", "/guests/42/matches/join").size(), 1u);
}

}  // namespace
}  // namespace Velmora
