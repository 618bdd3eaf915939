/*
 * Checks that the tournament templates are read from the guest or the registered route, and that a
 * failing server gives no value instead of an empty list.
 */
#include "client/backend/games/dao_games.hpp"

#include "tests/client/backend/account/account_fixture.hpp"

namespace Velmora {
namespace {

using Testing::AccountTest;

TEST_F(AccountTest, TemplatesFollowTheAccountKind) {
    server.Script("GET", "/guests/42/templates",
                  {{200, R"([{"game_id":1,"templates":[{"id_template":46,"max_places":5}]}])"}});
    server.Script("GET", "/accounts/9/templates", {{500, "{}"}});
    BecomeGuest(42);
    auto games = Run(DAOGames::Instance().GetGameTournaments(42));
    ASSERT_TRUE(games && games->size() == 1);
    EXPECT_EQ((*games)[0]->templates->front()->id_template, 46);
    BecomeRegistered(9);
    EXPECT_FALSE(Run(DAOGames::Instance().GetGameTournaments(9)).has_value());
    // The single call is seen twice: a GET answered with 500 is sent once more before it gives up.
    EXPECT_EQ(server.Received("GET", "/accounts/9/templates").size(), 2u);
}

}  // namespace
}  // namespace Velmora
