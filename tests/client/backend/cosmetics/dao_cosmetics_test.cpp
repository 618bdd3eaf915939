/*
 * Checks the cosmetics calls for both kinds of account. For a guest, the owned and equipped
 * queries are answered locally; for a registered account, the calls go to scripted routes and
 * their replies are parsed.
 */
#include "client/backend/cosmetics/dao_cosmetics.hpp"

#include "tests/client/backend/account/account_fixture.hpp"

namespace Velmora {
namespace {

using Testing::AccountTest;

// The two local answers differ: owned cosmetics come back as a present but empty list, equipped
// ones as no value. Callers must tell these apart.
TEST_F(AccountTest, GuestsAskNothingAboutTheirCosmetics) {
    BecomeGuest(42);
    auto owned = Run(DAOCosmetics::Instance().GetAccountCosmetics(42));
    ASSERT_TRUE(owned.has_value());
    EXPECT_TRUE(owned->empty());
    EXPECT_FALSE(Run(DAOCosmetics::Instance().GetEquippedCosmetics(42)).has_value());
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(AccountTest, CosmeticRoutes) {
    BecomeRegistered(9);
    // One item serves the catalogue, equipped and purchase replies; its type string "border" must
    // map to CosmeticType::Border.
    const char* item = R"({"cosmetic_id":14,"price":1500,"type":"border"})";
    server.Script("GET", "/cosmetics", {{200, std::string("[") + item + "]"}});
    server.Script("GET", "/accounts/9/cosmetics", {{200, "[]"}});
    server.Script("GET", "/accounts/9/cosmetics/equipped", {{200, std::string("[") + item + "]"}});
    server.Script("POST", "/accounts/9/cosmetics/14/purchase", {{200, item}});
    server.Script("PUT", "/accounts/9/cosmetics/14/equip", {{404, R"({"state":false})"}});

    EXPECT_EQ(Run(DAOCosmetics::Instance().GetAllCosmetics())->size(), 1u);
    EXPECT_TRUE(Run(DAOCosmetics::Instance().GetAccountCosmetics(9))->empty());
    EXPECT_EQ(Run(DAOCosmetics::Instance().GetEquippedCosmetics(9))->front()->GetCosmeticType(),
              CosmeticType::Border);
    auto bought = Run(DAOCosmetics::Instance().BuyCosmetic(9, 14));
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->cosmetic_id, 14);
    // The 404 must not keep the task from finishing.
    Run(DAOCosmetics::Instance().EquipCosmetic(9, 14));
    EXPECT_EQ(server.Received("PUT", "/accounts/9/cosmetics/14/equip").size(), 2u)
        << "ends whatever the outcome, after the pipeline's retry";
}

}  // namespace
}  // namespace Velmora
