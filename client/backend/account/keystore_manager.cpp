/*
 * Routes every token call to one key store shared by the whole process. The store is made on first
 * use, as a file store in the default data folder, unless SetStore or UseDataFolder has put
 * another in place. Either of them can replace it later, and the old store is then destroyed.
 */
#include "client/backend/account/keystore_manager.hpp"

#include <cstdlib>

#include "engine/services/secure_store/file_key_store.hpp"

namespace Velmora {
namespace {

std::unique_ptr<Engine::KeyStore>& Store() {
    static std::unique_ptr<Engine::KeyStore> store;
    return store;
}

Engine::KeyStore& Current() {
    auto& store = Store();
    // Also holds after SetStore was given null, so the next call falls back to the default file
    // store.
    if (!store)
        store = std::make_unique<Engine::FileKeyStore>(KeystoreManager::DefaultDataFolder());
    return *store;
}

}  // namespace

bool KeystoreManager::SaveToken(std::string_view keyAlias, std::string_view tokenKey,
                                std::string_view token) {
    return Current().Save(keyAlias, tokenKey, token);
}

std::optional<std::string> KeystoreManager::GetToken(std::string_view keyAlias,
                                                     std::string_view tokenKey) {
    return Current().Get(keyAlias, tokenKey);
}

bool KeystoreManager::DeleteToken(std::string_view tokenKey) {
    return Current().Delete(tokenKey);
}

bool KeystoreManager::LastGetFailed() {
    // Asks the store in place now, so call it before the store is replaced.
    return Current().LastGetFailed();
}

void KeystoreManager::SetStore(std::unique_ptr<Engine::KeyStore> store) {
    Store() = std::move(store);
}

void KeystoreManager::UseDataFolder(const std::filesystem::path& folder) {
    Store() = std::make_unique<Engine::FileKeyStore>(folder);
}

std::filesystem::path KeystoreManager::DefaultDataFolder() {
    // An empty variable counts as unset. With "/data" the result is "/data/velmora".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "velmora";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "velmora";
    }
    // With neither variable set, the folder depends on the directory the process runs in.
    return std::filesystem::current_path() / "velmora-data";
}

}  // namespace Velmora
