/*
 * Checks values that the backend records work out from their own fields, such as reward kinds,
 * match state, shown names and collected ids. No server is involved: records are filled by hand or
 * read from short JSON texts. Many cases look at absent, null or unknown text, because each
 * derivation must still give a definite answer for it.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "client/backend/records/records.hpp"

namespace Velmora {
namespace {

// Builds a reward with one virtual entry; the amount tells apart two rewards of the same rank.
Ref<Reward> RewardFor(int rank, float coins) {
    auto reward = std::make_shared<Reward>();
    reward->account_rank = rank;
    reward->virtual_rewards = RefList<IndividualReward>{
        std::make_shared<IndividualReward>(IndividualReward{0, coins, "virtual", rank})};
    return reward;
}

TEST(TournamentRewards, RankLookupTakesTheFirstOfThatRank) {
    Tournament tournament;
    EXPECT_EQ(tournament.GetRankSpecificReward(1), nullptr) << "no rewards at all";
    auto first = RewardFor(1, 100);
    // Two rewards have rank 1 and the list is not sorted by rank. Comparing pointers shows that
    // the earlier one, worth 100, is returned.
    tournament.rewards = RefList<Reward>{RewardFor(2, 50), first, RewardFor(1, 70)};
    EXPECT_EQ(tournament.GetRankSpecificReward(1), first);
    EXPECT_EQ(tournament.GetRankSpecificReward(3), nullptr);
}

TEST(RewardKinds, TypeTextsMapToCoinsOrCash) {
    struct Case {
        Text type;
        RewardType individual;
        RewardType match;
    };
    // The two records read the same text differently: "virtual_currency" is cash for an individual
    // reward but virtual for a match reward, and "virtual" is the reverse. Unknown or absent text
    // falls back to cash in both.
    const Case cases[] = {
        {"soft_currency", RewardType::Virtual, RewardType::Cash},
        {"virtual", RewardType::Virtual, RewardType::Cash},
        {"virtual_currency", RewardType::Cash, RewardType::Virtual},
        {"premium", RewardType::Cash, RewardType::Cash},
        {std::nullopt, RewardType::Cash, RewardType::Cash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.value_or("(absent)"));
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        EXPECT_EQ((IndividualReward{0, 1, c.type, 1}.RewardType()), c.individual);
        EXPECT_EQ((MatchReward{c.type, 1}.RewardType()), c.match);
    }
}

TEST(MatchStates, OnlyOngoingIsRunning) {
    // The comparison is exact, so "ONGOING" in capitals counts as over, and so does a missing
    // state.
    for (const Text& state : {Text("finished"), Text("forfeit"), Text(), Text("ONGOING")}) {
        Match match;
        match.match_state = state;
        EXPECT_TRUE(match.IsMatchOver()) << state.value_or("(absent)");
    }
    auto fromReply = ReadJson<Ref<Ranking>>(R"({"match_state":null})");
    EXPECT_TRUE(fromReply.value->IsMatchOver());
    MatchResult result;
    result.match_state = "ongoing";
    EXPECT_FALSE(result.IsMatchOver());
}

TEST(RankingNames, GuestsGetThePrefix) {
    Ranking ranking;
    ranking.username = "48213377";
    ranking.is_guest = true;
    EXPECT_EQ(ranking.ShownUsername(), "Guest_48213377");
    ranking.is_guest = false;
    EXPECT_EQ(ranking.ShownUsername(), "48213377");
}

TEST(MatchResults, GamePositionsAndRewards) {
    // Names must match exactly, capitals included. Any other name in this table gets position 3,
    // the same as "Solitaire", so 3 alone does not prove which game it was.
    const std::pair<Text, int> names[] = {
        {"Match 3", 0}, {"Berry Dash", 1}, {"Orbit Popper", 2}, {"Solitaire", 3},
        {"Chess", 3},   {std::nullopt, 3}, {"match 3", 3},
    };
    for (const auto& [name, position] : names) {
        MatchResult result;
        result.game_name = name;
        EXPECT_EQ(result.GetGameDataID(), position) << name.value_or("(absent)");
    }
    MatchResult result;
    result.reward_collected = false;
    // An uncollected reward is not enough: at least one amount must be above zero, as the 0.5
    // below shows.
    EXPECT_FALSE(result.HasRewardsToCollect()) << "both amounts 0";
    result.hard_currency_amount = 0.5f;
    EXPECT_TRUE(result.HasRewardsToCollect());
    result.reward_collected = true;
    EXPECT_TRUE(result.IsRewardsRedeemed());
}

TEST(MatchResults, TheBackendsScoreCheckGivesTheRowItsNote) {
    // Only the two unfinished states give a text key. A verified, null or missing state gives an
    // empty key, so the row shows no note.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"verification":"pending"})", "Results_BeingChecked"},
        {R"({"verification":"under_review"})", "Results_UnderReview"},
        {R"({"verification":"verified"})", ""},
        {R"({"verification":null})", ""},
        {R"({})", ""},
    };
    for (const auto& [json, key] : cases) {
        auto read = ReadJson<Ref<MatchResult>>(json);
        ASSERT_TRUE(read.value) << json;
        EXPECT_EQ(read.value->VerificationNoteKey(), key) << json;
    }
}

TEST(Cosmetics, BuyableTypesAndComparer) {
    // A price of 1 is still not buyable while 1.5 is, so testing for a price above zero would be
    // wrong.
    const std::pair<float, bool> prices[] = {{0, false}, {1, false}, {1.5f, true}, {250, true}};
    for (auto [price, buyable] : prices) {
        Cosmetic cosmetic;
        cosmetic.price = price;
        EXPECT_EQ(cosmetic.IsBuyable(), buyable) << price;
    }
    const std::pair<Text, CosmeticType> types[] = {
        {"avatar", CosmeticType::Avatar},         {"border", CosmeticType::Border},
        {"background", CosmeticType::Background}, {"hat", CosmeticType::Undefined},
        {std::nullopt, CosmeticType::Undefined},
    };
    for (const auto& [type, expected] : types) {
        Cosmetic cosmetic;
        cosmetic.type = type;
        EXPECT_EQ(cosmetic.GetCosmeticType(), expected);
    }

    auto cosmetic = [](int id, Text name) {
        auto item = std::make_shared<Cosmetic>();
        item->cosmetic_id = id;
        item->name = std::move(name);
        return item;
    };
    auto a = cosmetic(7, "a");
    auto sameId = cosmetic(7, "other name");
    auto b = cosmetic(8, std::nullopt);
    // One type serves as both equality and hash: two arguments compare by cosmetic_id alone, one
    // argument gives the hash. Null equals only null and hashes to 0, so null entries need no
    // special handling.
    CosmeticComparer same;
    EXPECT_TRUE(same(a, sameId));
    EXPECT_FALSE(same(a, b));
    EXPECT_FALSE(same(a, nullptr));
    EXPECT_TRUE(same(nullptr, nullptr));
    EXPECT_EQ(same(nullptr), 0u);

    // The owned item is a different object with a different name but the same id 7, so a is found
    // and left out, and only b with id 8 remains in the shop.
    std::unordered_set<Ref<Cosmetic>, CosmeticComparer, CosmeticComparer> owned{sameId};
    RefList<Cosmetic> shop;
    for (const auto& item : {a, b}) {
        if (!owned.count(item)) shop.push_back(item);
    }
    ASSERT_EQ(shop.size(), 1u);
    EXPECT_EQ(shop[0], b);
}

TEST(AccountLevels, CollectedIdsFromTheCommaList) {
    // Spaces around a number are ignored, and parts that are empty or not numbers are skipped
    // without ending the list: "1,,x,2" gives 1 and 2.
    const std::pair<Text, std::vector<int>> cases[] = {
        {std::nullopt, {}}, {"", {}},           {"1,2,5", {1, 2, 5}},
        {"3", {3}},         {" 4, 6 ", {4, 6}}, {"1,,x,2", {1, 2}},
    };
    for (const auto& [text, ids] : cases) {
        Account account;
        account.level_reward_collected_ids = text;
        EXPECT_EQ(account.CollectedLevelRewardIds(), ids) << text.value_or("(absent)");
    }
}

TEST(SmallDerivations, QuestsProductsBanking) {
    Quest quest;
    quest.quest_type = "DAILY";
    EXPECT_EQ(quest.questType(), Quest::QuestType::Daily);
    // Weekly is the fallback, not a match: lower-case or missing text gives it just as well.
    quest.quest_type = "daily";
    EXPECT_EQ(quest.questType(), Quest::QuestType::Weekly);
    quest.quest_type.reset();
    EXPECT_EQ(quest.questType(), Quest::QuestType::Weekly);

    VelmoraProduct product;
    EXPECT_FALSE(product.IsPremium());
    product.type = "premium";
    EXPECT_TRUE(product.IsPremium());

    auto info = BankingInfo::FromPayPalEmail("pay@example.org");
    EXPECT_EQ(info.payPalEmail, "pay@example.org");
    // The address goes to payPalEmail alone. The general email stays unset and the birth year
    // stays 0.
    EXPECT_FALSE(info.email.has_value());
    EXPECT_EQ(info.dobYear, 0);
}

}  // namespace
}  // namespace Velmora
