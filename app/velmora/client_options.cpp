#include "app/velmora/client_options.hpp"

namespace Velmora::App {
namespace {

bool IsAutoPlayGame(const std::string& name) {
    return name == "match3" || name == "solitaire" || name == "bubble" || name == "runner";
}

}  // namespace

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
                  "else ~/.local/share/velmora).")
        .AddValue("server", "URL",
                  "Backend base address (https, or http to a loopback host); default: the built-in "
                  "configuration.")
        .AddValue("location", "LAT,LON",
                  "Device location in decimal degrees; default: location.json in the data folder.")
        .AddValue("ip-echo", "URL",
                  "IP-echo address (default: the backend's scheme, host and port with path /).")
        .AddValue("geocoder", "URL",
                  "Reverse-geocoding address (default: the backend's address with path /reverse).")
        .AddFlag("quit-when-ready",
                 "Exit as soon as the menu is usable, printing one JSON line on stdout.")
        .AddValue("autoplay", "GAME",
                  "Play one match of GAME (match3, solitaire, bubble, runner) from the menu with "
                  "the game's bot, print one JSON line per match on stdout and exit.")
        .AddValue("matches", "N", "With --autoplay: matches to play (only 1 for now).")
        .AddValue("timeout", "S",
                  "With --quit-when-ready or --autoplay: give up after S wall-clock seconds "
                  "(default 60, with --autoplay 600), exit 3.")
        .AddValue("screenshot", "FILE", "Save a PNG of the window once the menu is usable.")
        .AddValue("screenshot-dir", "DIR",
                  "With --autoplay: save a PNG at each stage (menu, 60 s into the match, final "
                  "score, menu after the match).");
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
    options.quitWhenReady = parser.Has("quit-when-ready");
    options.server = parser.Value("server");
    options.location = parser.Value("location");
    options.geocoder = parser.Value("geocoder");
    options.ipEcho = parser.Value("ip-echo");
    if (auto shot = parser.Value("screenshot")) options.screenshot = std::filesystem::path(*shot);
    if (auto dir = parser.Value("screenshot-dir"))
        options.screenshotDir = std::filesystem::path(*dir);
    if (auto timeout = parser.PositiveInteger("timeout"))
        options.timeoutSeconds = static_cast<double>(*timeout);
    if (!parser.Error().empty()) {
        error = parser.Error();
        return std::nullopt;
    }
    options.autoplay = parser.Value("autoplay");
    if (options.autoplay && !IsAutoPlayGame(*options.autoplay)) {
        error = "--autoplay takes match3, solitaire, bubble or runner, not \"" + *options.autoplay +
                "\"";
        return std::nullopt;
    }
    if (options.screenshotDir && !options.autoplay) {
        error = "--screenshot-dir goes with --autoplay";
        return std::nullopt;
    }
    if (options.autoplay && options.quitWhenReady) {
        error = "--autoplay and --quit-when-ready cannot be used together";
        return std::nullopt;
    }
    if (auto matches = parser.PositiveInteger("matches")) {
        if (!options.autoplay) {
            error = "--matches needs --autoplay";
            return std::nullopt;
        }
        // Later matches go through the tournament screen, which the bot does not drive yet.
        if (*matches > 1) {
            error = "--matches above 1 is not available yet: auto-play plays the first match only";
            return std::nullopt;
        }
        options.matches = *matches;
    }
    if (!parser.Error().empty()) {
        error = parser.Error();
        return std::nullopt;
    }
    if (options.autoplay && !parser.Value("timeout")) options.timeoutSeconds = 600.0;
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
