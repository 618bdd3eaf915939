#pragma once

#include <filesystem>
#include <string>

namespace Velmora::App {

// The per-user data folder: $XDG_DATA_HOME/velmora when that is an absolute path,
// else $HOME/.local/share/velmora. Empty when neither variable helps.
std::filesystem::path DefaultDataDirectory();

// Creates the folder (and its parents) if needed. False with a message on failure.
bool EnsureDirectory(const std::filesystem::path& folder, std::string& error);

}  // namespace Velmora::App
