#include "client/backend/games/dao_games.hpp"

#include "client/backend/account/account_manager.hpp"

namespace Velmora {

DAOGames& DAOGames::Instance() {
    static DAOGames instance;
    return instance;
}

Engine::Task<Array<Game>> DAOGames::GetGameTournaments(int accountID) {
    // A named path: no temporary inside the co_await expression.
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/templates";
    co_return co_await SendRequest<Array<Game>>("GET", std::move(path), std::nullopt, false);
}

}  // namespace Velmora
