/*
 * Checks how a tournament is chosen from a catalogue and what entering it costs. A helper builds
 * templates from a price type and up to two prices, and a fixed catalogue sets traps for the
 * choice: an onboarding entry first, then a free one, a cash one and two with coin fees. Choosing
 * goes by a given name or by the coin balance, and a failed choice must explain itself in the
 * error text. The fee is tested separately, since an advert can replace it.
 */
#include "client/autoplay/tournament_choice.hpp"

#include <gtest/gtest.h>

namespace Velmora {
namespace {

Ref<Tournament> Template(const char* name, const char* type, float price, float price2 = 0) {
    auto t = std::make_shared<Tournament>();
    t->name = name;
    t->entry_price_type = type;
    t->entry_price = price;
    t->entry_price_02 = price2;
    // Both types with a premium part count as cash entries, so the flag cannot disagree with the
    // type.
    t->is_entry_cash = std::string(type) == "premium" || std::string(type) == "both";
    return t;
}

// A catalogue in the server's order, with an onboarding template that costs coins first.
RefList<Tournament> Catalogue() {
    // With 100 coins this first entry would be affordable, so the expected picks show that it is
    // passed over unless asked for by name.
    return {Template("GAMES_TUTO_COINEXCHANGE", "virtual", 50),
            Template("TOURNAMENT_PRACTICE", "virtual", 0),
            Template("TOURNAMENT_CASH_DUEL", "premium", 1),
            Template("TOURNAMENT_COIN_CLASH", "virtual", 20),
            Template("TOURNAMENT_CHEAP", "virtual", 5),
            Template("TOURNAMENT_AD_RUSH", "ads", 0)};
}

TEST(TournamentChoiceTest, PicksByNameOrTheFirstPaidCoinTournamentTheBalanceCovers) {
    struct Case {
        float coins;
        std::optional<std::string> name;
        const char* expected;
    };
    // With 19 coins the fee of 20 is too high and the one of 5 fits. With 4 neither fits, and the
    // first paid coin entry is taken, not the cheapest. A name wins whatever the balance, even at
    // 0 coins.
    const Case cases[] = {
        {100, std::nullopt, "TOURNAMENT_COIN_CLASH"},
        {20, std::nullopt, "TOURNAMENT_COIN_CLASH"},  // the balance exactly covers the fee
        {19, std::nullopt, "TOURNAMENT_CHEAP"},
        {4, std::nullopt, "TOURNAMENT_COIN_CLASH"},  // nothing covered: the advert pays
        {0, std::string("TOURNAMENT_AD_RUSH"), "TOURNAMENT_AD_RUSH"},
        {0, std::string("GAMES_TUTO_COINEXCHANGE"), "GAMES_TUTO_COINEXCHANGE"},
    };
    for (const Case& c : cases) {
        Account account;
        account.soft_currency_amount = c.coins;
        std::string error;
        Ref<Tournament> picked = TournamentChoice::Pick(Catalogue(), account, c.name, error);
        ASSERT_NE(picked, nullptr) << c.coins << " " << error;
        EXPECT_EQ(picked->name, c.expected) << c.coins;
    }
}

TEST(TournamentChoiceTest, NothingToEnterIsToldWithWhatIsOffered) {
    Account account;
    std::string error;
    EXPECT_EQ(TournamentChoice::Pick(Catalogue(), account, std::string("TOURNAMENT_NONE"), error),
              nullptr);
    EXPECT_NE(error.find("no tournament named TOURNAMENT_NONE"), std::string::npos) << error;
    // The text also lists what could have been asked for instead.
    EXPECT_NE(error.find("TOURNAMENT_COIN_CLASH"), std::string::npos) << error;

    // Neither a free entry nor the onboarding one is picked unasked, so this catalogue offers
    // nothing.
    const RefList<Tournament> free = {Template("TOURNAMENT_PRACTICE", "virtual", 0),
                                      Template("GAMES_TUTO_COINEXCHANGE", "virtual", 50)};
    // Cleared so that the next check cannot pass on the text of the first failure.
    error.clear();
    EXPECT_EQ(TournamentChoice::Pick(free, account, std::nullopt, error), nullptr);
    EXPECT_NE(error.find("--tournament"), std::string::npos) << error;
}

TEST(TournamentChoiceTest, TheFeeFollowsThePriceTypeOrIsAnAdvert) {
    struct Case {
        Ref<Tournament> tournament;
        bool paidByAdvert;
        float soft, hard;
        bool advert;
    };
    // For type both, the first price is the cash part and the second the coins: 0.5 and 10 give
    // hard 0.5 and soft 10. In the last case the advert replaces the fee of 20 coins entirely.
    const Case cases[] = {
        {Template("A", "virtual", 20), false, 20, 0, false},
        {Template("B", "premium", 1.5f), false, 0, 1.5f, false},
        {Template("C", "both", 0.5f, 10), false, 10, 0.5f, false},
        {Template("D", "ads", 0), false, 0, 0, true},
        {Template("E", "virtual", 20), true, 0, 0, true},
    };
    for (const Case& c : cases) {
        TournamentChoice::Fee fee = TournamentChoice::FeeOf(*c.tournament, c.paidByAdvert);
        EXPECT_FLOAT_EQ(fee.soft, c.soft) << *c.tournament->name;
        EXPECT_FLOAT_EQ(fee.hard, c.hard) << *c.tournament->name;
        EXPECT_EQ(fee.advert, c.advert) << *c.tournament->name;
    }
}

}  // namespace
}  // namespace Velmora
