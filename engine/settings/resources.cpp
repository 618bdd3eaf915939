/*
 * Reads a whole file below the content root's resources folder, then returns it as text or parses
 * it as JSON. Both specialisations use one reader that resolves the name, opens the file and logs
 * failures. Nothing is cached, so each call looks up the root and reads the disk again.
 */
#include "engine/settings/resources.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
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

std::optional<std::string> ReadResource(std::string_view name, std::string_view extension) {
    const auto file = ContentName::Resolve(ContentRoot::Get() / "resources", name, extension);
    if (!file) {
        Log::Error("Resources: " + Quoted(name) + " is not a valid resource name");
        return std::nullopt;
    }
    std::error_code error;
    std::ifstream in;
    // A directory can open as a stream on Linux, so only regular files are opened. A failed check
    // sets the error code instead of throwing, and the closed stream then counts as not found.
    if (std::filesystem::is_regular_file(*file, error)) in.open(*file, std::ios::binary);
    if (!in.is_open()) {
        Log::Error("Resources: " + Quoted(name) + " not found (" + file->string() + ")");
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

template <>
std::optional<std::string> Resources::Load<std::string>(std::string_view name) {
    return ReadResource(name, ".txt");
}

template <>
std::optional<nlohmann::json> Resources::Load<nlohmann::json>(std::string_view name) {
    const std::optional<std::string> text = ReadResource(name, ".json");
    // ReadResource has already logged the reason, so nothing more is logged here.
    if (!text) return std::nullopt;
    std::optional<nlohmann::json> asset = Json::Parse(*text);
    // Valid JSON such as [1, 2] is refused too, because fields are looked up by name.
    if (!asset || !asset->is_object()) {
        Log::Error("Resources: " + Quoted(name) + " is not a JSON object");
        return std::nullopt;
    }
    return asset;
}

}  // namespace Velmora::Engine
