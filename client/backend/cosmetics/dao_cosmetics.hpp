#pragma once

#include "client/backend/pipeline/dao_base.hpp"
#include "client/backend/records/records.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// The backend service for cosmetics: catalogue, owned, equipped, purchase, equip.
class DAOCosmetics : public DAOBase {
  public:
    static DAOCosmetics& Instance();

    Engine::Task<Array<Cosmetic>> GetAllCosmetics();
    // A guest owns nothing on the backend: an empty array, without a request.
    Engine::Task<Array<Cosmetic>> GetAccountCosmetics(int accountID);
    // A guest gets nothing, without a request.
    Engine::Task<Array<Cosmetic>> GetEquippedCosmetics(int accountID);
    Engine::Task<Ref<Cosmetic>> BuyCosmetic(int accountID, int cosmeticID);
    // Ends when the request has ended, whatever its outcome.
    Engine::Task<> EquipCosmetic(int accountID, int cosmeticID);

  private:
    DAOCosmetics() = default;
};

}  // namespace Velmora
