#pragma once

#include "client/backend/pipeline/dao_base.hpp"
#include "client/backend/records/records.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// The backend service for the games and their tournament templates.
class DAOGames : public DAOBase {
  public:
    static DAOGames& Instance();

    Engine::Task<Array<Game>> GetGameTournaments(int accountID);

  private:
    DAOGames() = default;
};

}  // namespace Velmora
