/*
 * Decides once, at creation, where secrets are kept. With `preferSystem` false the session bus is
 * not contacted at all; otherwise the probe may block briefly. A system store that fails later is
 * not swapped for the file.
 */
#include "engine/services/secure_store/make_key_store.hpp"

#include "engine/log/log.hpp"
#include "engine/services/secure_store/file_key_store.hpp"
#include "engine/services/secure_store/secret_service_key_store.hpp"

namespace Velmora::Engine {

std::unique_ptr<KeyStore> MakeKeyStore(bool preferSystem, const std::filesystem::path& folder) {
    if (preferSystem) {
        if (SecretServiceKeyStore::ServiceAnswers()) {
            Log::Info("Key store: the desktop's Secret Service");
            return std::make_unique<SecretServiceKeyStore>();
        }
        Log::Info("Key store: no Secret Service answers, using the data folder");
    }
    auto store = std::make_unique<FileKeyStore>(folder);
    Log::Info("Key store: " + store->File().string());
    return store;
}

}  // namespace Velmora::Engine
