/*
 * Works out the base address for requests. ServerUrl tries the override, then the environment
 * variable, then the asset that Get loads on demand. They share one process-wide state, and Reload
 * clears only its asset part, so an override stays in force.
 */
#include "client/backend/pipeline/environment_config.hpp"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/settings/resources.hpp"
#include "engine/settings/settings_assets.hpp"

namespace Velmora {
namespace {

// The loaded flag is separate from config so that a failed load is remembered too, and not tried
// or logged again before Reload.
struct ConfigState {
    bool loaded = false;
    std::optional<EnvironmentConfig> config;
    std::optional<std::string> override;
};

ConfigState& State() {
    static ConfigState state;
    return state;
}

// Request paths begin with "/", so "host//" is cut to "host" to keep the joined address free of
// doubled slashes.
std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

EnvironmentConfig* EnvironmentConfig::Get() {
    auto& state = State();
    if (!state.loaded) {
        state.loaded = true;
        using Engine::SettingsAssets;
        if (auto asset = Engine::Resources::Load<nlohmann::json>("EnvironmentConfig")) {
            EnvironmentConfig config;
            config.prodServerUrl = SettingsAssets::Read(*asset, "prodServerUrl", "");
            config.devServerUrl = SettingsAssets::Read(*asset, "devServerUrl", "");
            config.prodClientID = SettingsAssets::Read(*asset, "prodClientID", "");
            config.devClientID = SettingsAssets::Read(*asset, "devClientID", "");
            config.isDev = SettingsAssets::Read(*asset, "isDev", false);
            state.config = std::move(config);
        } else {
            Engine::Log::Error("EnvironmentConfig not found: the backend address is unknown");
        }
    }
    // The pointer leads into the shared state: changes made through it persist, and Reload leaves
    // it dangling.
    return state.config ? &*state.config : nullptr;
}

std::optional<std::string> EnvironmentConfig::ServerUrl() {
    auto& state = State();
    if (state.override) return WithoutTrailingSlash(*state.override);
    // A variable that is set but empty counts as unset.
    if (const char* fromEnvironment = std::getenv("VELMORA_SERVER");
        fromEnvironment && *fromEnvironment) {
        return WithoutTrailingSlash(fromEnvironment);
    }
    auto* config = Get();
    if (!config) return std::nullopt;
    // Reached only when neither the override nor the variable gave an address; the write lands in
    // the kept config, so later callers of Get see it.
    config->isDev = false;
    if (config->prodServerUrl.empty()) return std::nullopt;
    return WithoutTrailingSlash(config->prodServerUrl);
}

void EnvironmentConfig::OverrideServerUrl(std::optional<std::string> url) {
    State().override = std::move(url);
}

void EnvironmentConfig::Reload() {
    State().loaded = false;
    State().config.reset();
}

}  // namespace Velmora
