/*
 * Pins the price strings and the fixed region and cosmetic tables. These are static lookups, so
 * the tests need no engine and no fixture.
 */
#include "client/core/session/global_variables.hpp"

#include <gtest/gtest.h>

namespace Velmora {
namespace {

TEST(GlobalVariablesTest, RegionalPrices) {
    // A float loses its trailing zeros, 10.0 becoming $10, while a price given as a string keeps
    // its digits as written.
    EXPECT_EQ(GlobalVariables::GetRegionalPrice(2.5f), "$2.5");
    EXPECT_EQ(GlobalVariables::GetRegionalPrice(10.0f), "$10");
    EXPECT_EQ(GlobalVariables::GetRegionalPrice("15.00"), "$15.00");
    struct Case {
        const char* region;
        const char* shown;
    };
    // The dollar sign goes in front, the euro sign behind; GBP is shown in euros too.
    for (const Case& c : {Case{"USD", "$3.20"}, Case{"EUR", "3.20€"}, Case{"GBP", "3.20€"}}) {
        EXPECT_EQ(GlobalVariables::RegionalPrice(c.region, "3.20"), c.shown) << c.region;
    }
}

TEST(GlobalVariablesTest, RegionTablesAndDefaultCosmetics) {
    EXPECT_EQ(GlobalVariables::ValidCountryCodes(), (std::vector<std::string>{"us", "be", "fr"}));
    ASSERT_EQ(GlobalVariables::ValidStatesCodes().size(), 1u);
    EXPECT_EQ(GlobalVariables::ValidStatesCodes().at("us").size(), 32u);
    const auto& defaults = GlobalVariables::DefaultCosmetics();
    ASSERT_EQ(defaults.size(), 3u);
    EXPECT_EQ(*defaults[0]->type, "avatar");
    EXPECT_EQ(*defaults[0]->image_path, "avatar/Icon_Guest.png");
    EXPECT_EQ(defaults[0]->cosmetic_id, 0);
    // A default cosmetic has no name, so code that reads one must check it first.
    EXPECT_FALSE(defaults[0]->name);
    EXPECT_EQ(*GlobalVariables::WaitingCosmetics()[2]->image_path, "backgrounds/Border_dots.png");
}

}  // namespace
}  // namespace Velmora
