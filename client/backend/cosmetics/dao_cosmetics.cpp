/*
 * Sends the cosmetics requests and returns the records in the reply. Reads of a player's own items
 * first ask AccountManager whether the current account is a guest and skip the request if so. The
 * purchase and equip calls make no such check, so callers must pass a registered account's ID.
 */
#include "client/backend/cosmetics/dao_cosmetics.hpp"

#include "client/backend/account/account_manager.hpp"

// Paths are named locals, never temporaries inside a co_await expression:
// this compiler does not keep such temporaries safely across the suspension.

namespace Velmora {
namespace {

using Engine::Task;

// The action brings its own leading slash: 42, 7 and "/equip" give
// "/accounts/42/cosmetics/7/equip".
std::string CosmeticPath(int accountID, int cosmeticID, const char* action) {
    return "/accounts/" + std::to_string(accountID) + "/cosmetics/" + std::to_string(cosmeticID) +
           action;
}

}  // namespace

DAOCosmetics& DAOCosmetics::Instance() {
    static DAOCosmetics instance;
    return instance;
}

Task<Array<Cosmetic>> DAOCosmetics::GetAllCosmetics() {
    co_return co_await SendRequest<Array<Cosmetic>>("GET", "/cosmetics", std::nullopt, false);
}

Task<Array<Cosmetic>> DAOCosmetics::GetAccountCosmetics(int accountID) {
    // The check looks at the current account, not at accountID. The empty list is a valid answer,
    // unlike the absent one that GetEquippedCosmetics gives a guest.
    if (AccountManager::Instance().IsGuest()) co_return RefList<Cosmetic>{};
    std::string path = "/accounts/" + std::to_string(accountID) + "/cosmetics";
    co_return co_await SendRequest<Array<Cosmetic>>("GET", std::move(path), std::nullopt, false);
}

Task<Array<Cosmetic>> DAOCosmetics::GetEquippedCosmetics(int accountID) {
    if (AccountManager::Instance().IsGuest()) co_return std::nullopt;
    std::string path = "/accounts/" + std::to_string(accountID) + "/cosmetics/equipped";
    co_return co_await SendRequest<Array<Cosmetic>>("GET", std::move(path), std::nullopt, false);
}

Task<Ref<Cosmetic>> DAOCosmetics::BuyCosmetic(int accountID, int cosmeticID) {
    std::string path = CosmeticPath(accountID, cosmeticID, "/purchase");
    co_return co_await SendRequest<Ref<Cosmetic>>("POST", std::move(path), std::nullopt, false);
}

Task<> DAOCosmetics::EquipCosmetic(int accountID, int cosmeticID) {
    std::string path = CosmeticPath(accountID, cosmeticID, "/equip");
    // The reply is dropped, so a failed change is not reported to the caller.
    co_await DatabaseManager::SendRequest("PUT", std::move(path), std::nullopt, false);
}

}  // namespace Velmora
