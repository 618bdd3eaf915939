/*
 * Pins the rules for entry fees and prizes: whether a balance covers the fee, whether an advert
 * may pay instead, and which texts the card and the confirmation show. The tests build tournaments
 * and accounts in memory and compare the EntryFee functions with tables, with no server or UI
 * involved. The type strings steer the results: entry_price_type picks the balance and the fee
 * text, reward_type picks the prize text.
 */
#include "client/meta/tournaments/entry_fee.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Velmora {
namespace {

// The second price matters only for the type both, so it comes last and defaults to 0.
Tournament MakeTournament(std::string type, float price, bool cash, float price02 = 0) {
    Tournament t;
    t.entry_price_type = std::move(type);
    t.entry_price = price;
    t.entry_price_02 = price02;
    t.is_entry_cash = cash;
    return t;
}

Account MakeAccount(float premium, float coins, float bonus = 0) {
    Account a;
    a.hard_currency_amount = premium;
    a.soft_currency_amount = coins;
    a.hard_currency_amount_bonus = bonus;
    return a;
}

TEST(EntryFeeTest, BalanceAgainstFee) {
    struct Case {
        const char* name;
        Tournament tournament;
        Account account;
        bool covered;
    };
    // A balance equal to the fee is enough. The entry type picks the one balance that counts, so
    // plenty of the other currency does not help: 500 premium cannot make up for one missing coin.
    // For the type both, the cash flag decides whether entry_price is held against premium or
    // coins, and entry_price_02 is not checked: a fee of 1 premium and 1000 coins is covered by 1
    // premium and no coins.
    const std::vector<Case> cases = {
        {"coins equal to the fee", MakeTournament("virtual", 100, false), MakeAccount(0, 100),
         true},
        {"one coin short", MakeTournament("virtual", 100, false), MakeAccount(500, 99), false},
        {"premium equal", MakeTournament("premium", 2.5f, true), MakeAccount(2.5f, 0), true},
        {"premium short, coins plenty", MakeTournament("premium", 2.5f, true),
         MakeAccount(2.4f, 10000), false},
        {"bonus balance never counts", MakeTournament("premium", 2, true), MakeAccount(1, 0, 5),
         false},
        {"both, cash: only entry_price against premium", MakeTournament("both", 1, true, 1000),
         MakeAccount(1, 0), true},
        {"both, cash, premium short", MakeTournament("both", 1, true, 0), MakeAccount(0.5f, 9999),
         false},
        {"both, not cash: entry_price against coins", MakeTournament("both", 50, false, 3),
         MakeAccount(0, 50), true},
        {"both, not cash, coins short", MakeTournament("both", 50, false, 3), MakeAccount(99, 49),
         false},
        {"free entry on an empty account", MakeTournament("virtual", 0, false), MakeAccount(0, 0),
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryFee::BalanceCoversFee(c.tournament, c.account), c.covered) << c.name;
    }
}

// The backend refuses an advert for anything but "ads" tournaments and coin entries with coin
// prizes; the popup must not offer one there.
TEST(EntryFeeTest, AnAdvertPaysOnlyWhereTheBackendTakesOne) {
    struct Case {
        const char* entry;
        const char* prize;
        bool advertPays;
    };
    // An ads entry takes an advert with either prize type, a virtual one only with a virtual
    // prize. The type both is refused even though part of its fee is in coins.
    const std::vector<Case> cases = {
        {"virtual", "virtual", true},  {"ads", "virtual", true},      {"ads", "premium", true},
        {"virtual", "premium", false}, {"premium", "virtual", false}, {"premium", "premium", false},
        {"both", "virtual", false},
    };
    for (const auto& c : cases) {
        // The price is the same throughout, so only the two types can change the answer.
        Tournament t = MakeTournament(c.entry, 10, false);
        t.reward_type = c.prize;
        EXPECT_EQ(EntryFee::CanPayByAdvert(t), c.advertPays)
            << c.entry << " entry, " << c.prize << " prize";
    }
}

TEST(EntryFeeTest, FeeTextsByEntryType) {
    struct Case {
        Tournament tournament;
        std::optional<std::string> card;
        std::optional<std::string> confirmation;
    };
    // Card and confirmation differ only in their sprite numbers. The type both shows both prices,
    // although the balance check above reads only entry_price. Types without a fee text, ads and
    // unknown ones alike, give no value instead of an empty string.
    const std::vector<Case> cases = {
        {MakeTournament("virtual", 100, false), "<sprite=3>100", "<sprite=4>100"},
        {MakeTournament("premium", 2.5f, true), "<sprite=0>$2.5", "<sprite=1>$2.5"},
        // The euro sign stays even though the region is USD.
        {MakeTournament("both", 1, true, 50), "<sprite=0>1€ + <sprite=3>50",
         "<sprite=1>1€ + <sprite=4>50"},
        {MakeTournament("ads", 0, false), std::nullopt, std::nullopt},
        {MakeTournament("barter", 3, false), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryFee::CardEntryFeeText(c.tournament), c.card)
            << *c.tournament.entry_price_type;
        EXPECT_EQ(EntryFee::ConfirmationEntryFeeText(c.tournament), c.confirmation)
            << *c.tournament.entry_price_type;
    }
    EXPECT_TRUE(EntryFee::IsAdsEntry(MakeTournament("ads", 0, false)));
    // A tournament whose entry type was never set must count as not being an ads entry.
    EXPECT_FALSE(EntryFee::IsAdsEntry(Tournament{}));
}

// Builds a virtual-entry tournament with a single reward for rank 1. An amount that is not given
// leaves its reward array unset, so the prize type and the rewards present can be made to
// disagree.
Tournament WithPrize(std::string rewardType, std::optional<float> coins,
                     std::optional<float> premium) {
    Tournament t = MakeTournament("virtual", 10, false);
    t.reward_type = std::move(rewardType);
    auto reward = std::make_shared<Reward>();
    reward->account_rank = 1;
    if (coins) {
        auto r = std::make_shared<IndividualReward>();
        r->amount = *coins;
        reward->virtual_rewards = RefList<IndividualReward>{r};
    }
    if (premium) {
        auto r = std::make_shared<IndividualReward>();
        r->amount = *premium;
        reward->premium_rewards = RefList<IndividualReward>{r};
    }
    t.rewards = RefList<Reward>{reward};
    return t;
}

TEST(EntryFeeTest, PrizeTextsByRewardType) {
    struct Case {
        const char* name;
        Tournament tournament;
        std::optional<std::string> card;
        std::optional<std::string> confirmation;
    };
    // Two ways of having no prize: here the rewards array is missing, while the copy below has one
    // with nothing in it.
    Tournament noRewards = MakeTournament("virtual", 10, false);
    noRewards.reward_type = "virtual";
    Tournament emptyRewards = noRewards;
    emptyRewards.rewards = RefList<Reward>{};
    // An empty string means a known prize type with nothing to show, no value means an unknown
    // type. The prize type alone picks the array: a premium prize with only 50 coins gives an
    // empty text and does not fall back to the coins, and cosmetic gives no value despite having
    // both amounts.
    const std::vector<Case> cases = {
        {"coins", WithPrize("virtual", 180, std::nullopt), "<sprite=5>180", "<sprite=4>180"},
        {"premium", WithPrize("premium", std::nullopt, 4.5f), "$4.5", "<sprite=1>$4.5"},
        {"premium type without premium rewards", WithPrize("premium", 50, std::nullopt), "", ""},
        {"no rewards array", noRewards, "", ""},
        {"empty rewards array", emptyRewards, "", ""},
        {"unknown prize type", WithPrize("cosmetic", 5, 5), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryFee::CardPrizeText(c.tournament), c.card) << c.name;
        EXPECT_EQ(EntryFee::ConfirmationPrizeText(c.tournament), c.confirmation) << c.name;
    }
}

}  // namespace
}  // namespace Velmora
