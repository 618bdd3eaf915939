#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/velmora/option_parser.hpp"

namespace Velmora::App {

// What the velmora client was asked to do on its command line.
struct ClientOptions {
    bool help = false;
    bool headless = false;
    bool realtime = false;
    // Stop after this many frames; absent: run until quit.
    std::optional<std::uint64_t> frames;
    // Absent: the default data folder.
    std::optional<std::filesystem::path> dataDir;

    // Every option of the client, with its help line.
    static OptionParser MakeParser();
    // Absent (with the reason in error) for a bad command line.
    static std::optional<ClientOptions> Parse(int argc, const char* const* argv, std::string& error,
                                              std::string* helpText = nullptr);
};

}  // namespace Velmora::App
