#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora {

// Key aliases and token keys of the stored credentials.
struct StoredToken {
    std::string_view keyAlias;
    std::string_view tokenKey;
};

inline constexpr StoredToken kRefreshToken{"Refresh_token", "Refresh_token_key"};
inline constexpr StoredToken kAccessToken{"Access_token", "Access_token_key"};
inline constexpr StoredToken kIdToken{"ID_token", "ID_token_key"};
inline constexpr StoredToken kGuestToken{"Guest_token", "Guest_token_key"};

// The tokens kept across launches. Each operation logs what it did, never the value.
class SecureStorageManager {
  public:
    SecureStorageManager() = delete;

    static void SaveToken(std::string_view keyAlias, std::string_view tokenKey,
                          std::string_view token);
    static std::optional<std::string> GetToken(std::string_view keyAlias,
                                               std::string_view tokenKey);
    static void DeleteToken(std::string_view tokenKey);

    static void SaveToken(StoredToken entry, std::string_view token) {
        SaveToken(entry.keyAlias, entry.tokenKey, token);
    }
    static std::optional<std::string> GetToken(StoredToken entry) {
        return GetToken(entry.keyAlias, entry.tokenKey);
    }
    static void DeleteToken(StoredToken entry) { DeleteToken(entry.tokenKey); }
};

}  // namespace Velmora
