#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// Settings assets: the tuning values of the `...SO` records, one JSON object per asset
// in <content>/settings/<name>.json, e.g.
//   {"_guid": "5f0c…", "GameDuration": 120.0, "TimerType": 1}
// A record starts from its own defaults and takes each field the asset holds:
//   duration = SettingsAssets::Read(asset, "GameDuration", 120.0f);
// Absent and null fields keep the default quietly; a field of the wrong type keeps the
// default and logs a warning. Assets are read from disk on every Load; callers keep
// what they loaded.
class SettingsAssets {
  public:
    // The asset's object, or absent (logged as an error) when the name is invalid, the
    // file is missing or unreadable, or it does not hold a JSON object.
    static std::optional<nlohmann::json> Load(std::string_view name);
    // Where Load looks for the asset; absent for an invalid name.
    static std::optional<std::string> FilePath(std::string_view name);

    // The asset's stable identifier ("_guid"), or empty.
    static std::string Guid(const nlohmann::json& asset);

    // The field, or nullptr when it is absent or null (or the asset is not an object).
    static const nlohmann::json* Field(const nlohmann::json& asset, std::string_view key);

    // true/false; 0 and 1 are accepted too.
    static bool Read(const nlohmann::json& asset, std::string_view key, bool fallback);
    // Integers, and floats with an integral value, inside the int range.
    static int Read(const nlohmann::json& asset, std::string_view key, int fallback);
    // Any number.
    static float Read(const nlohmann::json& asset, std::string_view key, float fallback);
    static double Read(const nlohmann::json& asset, std::string_view key, double fallback);
    static std::string Read(const nlohmann::json& asset, std::string_view key,
                            std::string_view fallback);
    // Keeps Read(asset, key, "text") from choosing the bool overload.
    static std::string Read(const nlohmann::json& asset, std::string_view key,
                            const char* fallback);
    // {"x": 1, "y": 2} or [1, 2]; a missing component keeps the fallback's.
    static Vector2 Read(const nlohmann::json& asset, std::string_view key, Vector2 fallback);
    // {"x", "y", "z"} or [x, y, z].
    static Vector3 Read(const nlohmann::json& asset, std::string_view key, Vector3 fallback);
    // {"r", "g", "b", "a"} or [r, g, b(, a)], components from 0 to 1.
    static Color Read(const nlohmann::json& asset, std::string_view key, Color fallback);
};

}  // namespace Velmora::Engine
