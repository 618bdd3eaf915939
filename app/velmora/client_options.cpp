#include "app/velmora/client_options.hpp"

namespace Velmora::App {

OptionParser ClientOptions::MakeParser() {
    OptionParser parser("velmora", "The Velmora skill-games tournament client.");
    parser.AddFlag("help", "Show this help and exit.")
        .AddFlag(
            "headless",
            "Run without a window or audio device, on a virtual 60 fps clock, as fast as possible.")
        .AddFlag("realtime", "With --headless: pace frames to the wall clock (60 per second).")
        .AddValue("frames", "N", "Quit cleanly after N frames.")
        .AddValue("data-dir", "DIR",
                  "Keep preferences, secrets and the log in DIR (default: $XDG_DATA_HOME/velmora, "
                  "else ~/.local/share/velmora).");
    return parser;
}

std::optional<ClientOptions> ClientOptions::Parse(int argc, const char* const* argv,
                                                  std::string& error, std::string* helpText) {
    OptionParser parser = MakeParser();
    if (helpText) *helpText = parser.HelpText();
    if (!parser.Parse(argc, argv)) {
        error = parser.Error();
        return std::nullopt;
    }
    ClientOptions options;
    options.help = parser.Has("help");
    options.headless = parser.Has("headless");
    options.realtime = parser.Has("realtime");
    options.frames = parser.PositiveInteger("frames");
    if (!parser.Error().empty()) {
        error = parser.Error();
        return std::nullopt;
    }
    if (auto dir = parser.Value("data-dir")) {
        if (dir->empty()) {
            error = "--data-dir needs a folder";
            return std::nullopt;
        }
        options.dataDir = std::filesystem::path(*dir);
    }
    return options;
}

}  // namespace Velmora::App
