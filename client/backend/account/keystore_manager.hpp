#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Engine {
class KeyStore;
}

namespace Velmora {

// The device's key store behind the token storage. Unless one is set, the file
// store in the data folder is used (the default data folder is the user's
// XDG data folder + "/velmora"). Failures are logged and reported, never thrown.
class KeystoreManager {
  public:
    KeystoreManager() = delete;

    static bool SaveToken(std::string_view keyAlias, std::string_view tokenKey,
                          std::string_view token);
    static std::optional<std::string> GetToken(std::string_view keyAlias,
                                               std::string_view tokenKey);
    static bool DeleteToken(std::string_view tokenKey);
    // The last GetToken could not ask the store: its absent value says nothing.
    static bool LastGetFailed();

    static void SetStore(std::unique_ptr<Engine::KeyStore> store);
    // Switches to the file store of this data folder.
    static void UseDataFolder(const std::filesystem::path& folder);
    static std::filesystem::path DefaultDataFolder();
};

}  // namespace Velmora
