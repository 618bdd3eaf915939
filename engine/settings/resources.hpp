#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Engine {

// Built-in resources read by name from <content>/resources/:
//   Resources::Load<std::string>("countryData")          reads countryData.txt as text;
//   Resources::Load<nlohmann::json>("EnvironmentConfig") reads EnvironmentConfig.json,
//     which must hold a JSON object (a settings asset: read its fields with
//     SettingsAssets::Read).
// A missing, unreadable or (for assets) unparseable resource is logged as an error and
// comes back absent.
class Resources {
  public:
    template <typename T>
    static std::optional<T> Load(std::string_view name);
};

template <>
std::optional<std::string> Resources::Load<std::string>(std::string_view name);
template <>
std::optional<nlohmann::json> Resources::Load<nlohmann::json>(std::string_view name);

}  // namespace Velmora::Engine
