/*
 * Works out the content folder afresh on each request, returning the first source that yields a
 * path. The override is one static value shared by setting, reading and resetting. Only the
 * installed folder is tested for existence; the other paths are returned as given.
 */
#include "engine/settings/content_root.hpp"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace Velmora::Engine {
namespace {

// A function-local static is built on first use, so an override can be set even during static
// initialisation.
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::optional<std::filesystem::path> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the lookup moves on.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> BesideExecutable() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    const std::filesystem::path folder =
        executable.parent_path() / ".." / "share" / "velmora" / "content";
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    // Folds the "..": /opt/app/bin/game gives /opt/app/share/velmora/content.
    return folder.lexically_normal();
}

}  // namespace

std::filesystem::path ContentRoot::Get() {
    if (Override()) return *Override();
    if (auto folder = FromEnvironment("VELMORA_CONTENT_DIR")) return *folder;
    if (auto source = FromEnvironment("VELMORA_SOURCE_DIR")) return *source / "content";
    if (auto installed = BesideExecutable()) return *installed;
    return std::filesystem::path(VELMORA_SOURCE_DIR) / "content";
}

void ContentRoot::Set(const std::filesystem::path& folder) {
    Override() = folder;
}

void ContentRoot::Reset() {
    Override().reset();
}

}  // namespace Velmora::Engine
