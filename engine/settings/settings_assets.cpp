/*
 * Loads JSON objects from disk and reads typed fields from them, using the caller's fallback for
 * whatever the object does not supply. The typed reads share one field lookup, which treats absent
 * and null alike, and test the JSON type before converting, so a mismatch leads to a warning and
 * not to an exception from the JSON library. Vectors and colours share one component reader. Field
 * pointers are borrowed from the asset and are valid only while it lives unchanged.
 */
#include "engine/settings/settings_assets.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json/json_text.hpp"
#include "engine/log/log.hpp"
#include "engine/settings/content_name.hpp"
#include "engine/settings/content_root.hpp"

namespace Velmora::Engine {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

void WarnWrongType(const nlohmann::json& asset, std::string_view key, const char* expected,
                   const nlohmann::json& value) {
    std::string where = Quoted(key);
    // Guid tests the type itself instead of calling Read, so a "_guid" of the wrong type cannot
    // lead back into this warning and recurse.
    const std::string guid = SettingsAssets::Guid(asset);
    if (!guid.empty()) where += " of asset " + guid;
    Log::Warning("Settings: field " + where + " is " + value.type_name() + ", expected " +
                 expected + "; using the default");
}

// Reads the components named by `names` (object form) or by position (array form).
// Returns false when the value has neither form or a component is not a number.
bool ReadComponents(const nlohmann::json& value, const char* const* names, std::size_t count,
                    std::size_t minimumArraySize, float* components) {
    if (value.is_object()) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto it = value.find(names[i]);
            // A missing or null component leaves the caller's value in place: {"y": 5} over (1, 2)
            // gives (1, 5). An empty object therefore succeeds and changes nothing.
            if (it == value.end() || it->is_null()) continue;
            if (!it->is_number()) return false;
            components[i] = it->get<float>();
        }
        return true;
    }
    // A short array fills only the leading components. For a colour the minimum is 3 and the count
    // 4, so [1, 0, 0] keeps the fallback's alpha, while two or five entries are refused.
    if (value.is_array() && value.size() >= minimumArraySize && value.size() <= count) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return false;
            components[i] = value[i].get<float>();
        }
        return true;
    }
    return false;
}

// N is deduced from both arrays, so a name list and a component array of different lengths do not
// compile.
template <std::size_t N>
bool ReadVector(const nlohmann::json& asset, std::string_view key, const char* const (&names)[N],
                std::size_t minimumArraySize, float (&components)[N]) {
    const nlohmann::json* value = SettingsAssets::Field(asset, key);
    if (value == nullptr) return false;
    // ReadComponents can fail halfway: with [1, "a"] the 1 is already written when the string is
    // met. Working on a copy and copying back only on success keeps the fallback whole.
    float read[N];
    std::copy(std::begin(components), std::end(components), read);
    if (!ReadComponents(*value, names, N, minimumArraySize, read)) {
        WarnWrongType(asset, key, "a vector", *value);
        return false;
    }
    std::copy(std::begin(read), std::end(read), components);
    return true;
}

}  // namespace

std::optional<std::string> SettingsAssets::FilePath(std::string_view name) {
    // Builds the path without looking at the disk, so a valid name gives a path even when the file
    // is missing.
    const auto file = ContentName::Resolve(ContentRoot::Get() / "settings", name, ".json");
    if (!file) return std::nullopt;
    return file->string();
}

std::optional<nlohmann::json> SettingsAssets::Load(std::string_view name) {
    const std::optional<std::string> file = FilePath(name);
    if (!file) {
        Log::Error("Settings: " + Quoted(name) + " is not a valid asset name");
        return std::nullopt;
    }
    std::error_code error;
    std::ifstream in;
    // Directories are kept out because opening one as a stream can succeed on Linux; a failed
    // check leaves the stream closed and is reported below as not found.
    if (std::filesystem::is_regular_file(*file, error)) in.open(*file, std::ios::binary);
    if (!in.is_open()) {
        Log::Error("Settings: asset " + Quoted(name) + " not found (" + *file + ")");
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::optional<nlohmann::json> asset = Json::Parse(text);
    if (!asset || !asset->is_object()) {
        Log::Error("Settings: asset " + Quoted(name) + " is not a JSON object (" + *file + ")");
        return std::nullopt;
    }
    return asset;
}

std::string SettingsAssets::Guid(const nlohmann::json& asset) {
    const nlohmann::json* value = Field(asset, "_guid");
    // A "_guid" that is not a string gives an empty result without a warning.
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

const nlohmann::json* SettingsAssets::Field(const nlohmann::json& asset, std::string_view key) {
    if (!asset.is_object()) return nullptr;
    const auto it = asset.find(key);
    if (it == asset.end() || it->is_null()) return nullptr;
    // Points into the asset itself, so the asset must outlive the pointer; a temporary asset would
    // leave it dangling.
    return &*it;
}

bool SettingsAssets::Read(const nlohmann::json& asset, std::string_view key, bool fallback) {
    const nlohmann::json* value = Field(asset, key);
    if (value == nullptr) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    // Only the integers 0 and 1 stand in for a boolean. 2 and the float 1.0 both warn and keep the
    // fallback.
    if (value->is_number_integer() && (*value == 0 || *value == 1)) return *value == 1;
    WarnWrongType(asset, key, "a boolean", *value);
    return fallback;
}

int SettingsAssets::Read(const nlohmann::json& asset, std::string_view key, int fallback) {
    const nlohmann::json* value = Field(asset, key);
    if (value == nullptr) return fallback;
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // is_number_integer is also true for unsigned values, so this case has to come first. Read as
    // a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the range test.
    if (value->is_number_unsigned()) {
        // A value out of range is not clamped: 3000000000 leaves the chain, warns and keeps the
        // fallback.
        if (value->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
            return static_cast<int>(value->get<std::uint64_t>());
    } else if (value->is_number_integer()) {
        const auto integer = value->get<std::int64_t>();
        if (integer >= kMin && integer <= kMax) return static_cast<int>(integer);
    } else if (value->is_number_float()) {
        const double number = value->get<double>();
        // Accepts 3.0 and refuses 3.5. The range is tested before the cast because converting an
        // out-of-range double to int is undefined; NaN fails the floor comparison and infinity the
        // range.
        if (std::floor(number) == number && number >= kMin && number <= kMax)
            return static_cast<int>(number);
    }
    WarnWrongType(asset, key, "an integer", *value);
    return fallback;
}

float SettingsAssets::Read(const nlohmann::json& asset, std::string_view key, float fallback) {
    // A float survives the trip through double unchanged, so the fallback comes back exactly; a
    // field's value is rounded to float.
    return static_cast<float>(Read(asset, key, static_cast<double>(fallback)));
}

double SettingsAssets::Read(const nlohmann::json& asset, std::string_view key, double fallback) {
    const nlohmann::json* value = Field(asset, key);
    if (value == nullptr) return fallback;
    if (value->is_number()) return value->get<double>();
    WarnWrongType(asset, key, "a number", *value);
    return fallback;
}

std::string SettingsAssets::Read(const nlohmann::json& asset, std::string_view key,
                                 std::string_view fallback) {
    const nlohmann::json* value = Field(asset, key);
    if (value == nullptr) return std::string(fallback);
    if (value->is_string()) return value->get<std::string>();
    WarnWrongType(asset, key, "a string", *value);
    return std::string(fallback);
}

std::string SettingsAssets::Read(const nlohmann::json& asset, std::string_view key,
                                 const char* fallback) {
    // A string_view made from a null pointer is undefined, so null becomes an empty fallback. The
    // explicit string_view also selects the other overload; passing the pointer on would call this
    // one again.
    return Read(asset, key, std::string_view(fallback == nullptr ? "" : fallback));
}

Vector2 SettingsAssets::Read(const nlohmann::json& asset, std::string_view key, Vector2 fallback) {
    static const char* const names[] = {"x", "y"};
    // Starting from the fallback is what lets components missing from the asset keep their values.
    // The result of ReadVector can be ignored, since on failure the array still holds the
    // fallback.
    float components[] = {fallback.x, fallback.y};
    ReadVector(asset, key, names, 2, components);
    return {components[0], components[1]};
}

Vector3 SettingsAssets::Read(const nlohmann::json& asset, std::string_view key, Vector3 fallback) {
    static const char* const names[] = {"x", "y", "z"};
    float components[] = {fallback.x, fallback.y, fallback.z};
    // The minimum of 2 lets [4, 5] set x and y and keep the fallback's z.
    ReadVector(asset, key, names, 2, components);
    return {components[0], components[1], components[2]};
}

Color SettingsAssets::Read(const nlohmann::json& asset, std::string_view key, Color fallback) {
    static const char* const names[] = {"r", "g", "b", "a"};
    float components[] = {fallback.r, fallback.g, fallback.b, fallback.a};
    ReadVector(asset, key, names, 3, components);
    return {components[0], components[1], components[2], components[3]};
}

}  // namespace Velmora::Engine
