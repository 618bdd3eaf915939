#pragma once

#include <optional>
#include <string>

namespace Velmora {

// The backend's base addresses, a settings asset read by name ("EnvironmentConfig")
// from the built-in resources on first use and then kept.
class EnvironmentConfig {
  public:
    std::string prodServerUrl;
    std::string devServerUrl;
    std::string prodClientID;
    std::string devClientID;
    bool isDev = false;

    // The asset, or absent (logged once) when it cannot be found.
    static EnvironmentConfig* Get();
    // The base address every request uses: the override (--server), else the
    // VELMORA_SERVER environment variable, else prodServerUrl. Without a trailing
    // slash. Sets isDev to false, as every read of the address does.
    static std::optional<std::string> ServerUrl();
    // An empty optional returns to the asset's address.
    static void OverrideServerUrl(std::optional<std::string> url);
    // Reads the asset again on next use (tests).
    static void Reload();
};

}  // namespace Velmora
