#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/http/server_options.hpp"

namespace Velmora::Server {

struct CommandLine {
    ServerOptions options;
    bool show_help = false;
    std::string error;  // set when the arguments could not be read
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string HelpText();
// The user's data folder: $XDG_DATA_HOME/velmora, else ~/.local/share/velmora.
std::string DefaultDataFolder();

}  // namespace Velmora::Server
