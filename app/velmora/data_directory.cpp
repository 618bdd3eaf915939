/*
 * Picks the folder for user data from the environment and creates it on request.
 */
#include "app/velmora/data_directory.hpp"

#include <cstdlib>
#include <system_error>

namespace Velmora::App {

std::filesystem::path DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value such as XDG_DATA_HOME=data is skipped, and HOME is tried next.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "velmora";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "velmora";
    return {};
}

bool EnsureDirectory(const std::filesystem::path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // create_directories returning false can just mean the folder already existed, so the error
    // code and a directory check decide.
    if (code || !std::filesystem::is_directory(folder)) {
        error = "cannot use data folder " + folder.string() + ": " +
                (code ? code.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

}  // namespace Velmora::App
