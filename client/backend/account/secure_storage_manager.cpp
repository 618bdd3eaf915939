/*
 * Wraps KeystoreManager with a log line for each operation. Save and delete return nothing, so a
 * failure shows up only in the log and the caller carries on with the token it holds in memory.
 */
#include "client/backend/account/secure_storage_manager.hpp"

#include "client/backend/account/keystore_manager.hpp"
#include "engine/log/log.hpp"

namespace Velmora {

using Engine::Log;

void SecureStorageManager::SaveToken(std::string_view keyAlias, std::string_view tokenKey,
                                     std::string_view token) {
    if (KeystoreManager::SaveToken(keyAlias, tokenKey, token)) {
        Log::Info("Secure storage: saved " + std::string(keyAlias));
    } else {
        Log::Error("Secure storage: could not save " + std::string(keyAlias));
    }
}

std::optional<std::string> SecureStorageManager::GetToken(std::string_view keyAlias,
                                                          std::string_view tokenKey) {
    auto token = KeystoreManager::GetToken(keyAlias, tokenKey);
    // Only the alias and whether a token was found are logged. An empty string that was stored
    // counts as found, so callers may receive an empty token.
    Log::Info("Secure storage: read " + std::string(keyAlias) + (token ? "" : " (none stored)"));
    return token;
}

void SecureStorageManager::DeleteToken(std::string_view tokenKey) {
    if (KeystoreManager::DeleteToken(tokenKey)) {
        Log::Info("Secure storage: deleted " + std::string(tokenKey));
    } else {
        Log::Error("Secure storage: could not delete " + std::string(tokenKey));
    }
}

}  // namespace Velmora
