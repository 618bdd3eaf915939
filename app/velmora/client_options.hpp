#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/velmora/option_parser.hpp"

namespace Velmora {
class GameRegistry;
}

namespace Velmora::App {

// What the velmora client was asked to do on its command line.
struct ClientOptions {
    bool help = false;
    bool headless = false;
    bool realtime = false;
    // A match input record to play back (in the window, or at full speed headless).
    std::optional<std::filesystem::path> replay;
    // Stop after this many frames; absent: run until quit.
    std::optional<std::uint64_t> frames;
    // Absent: the default data folder.
    std::optional<std::filesystem::path> dataDir;
    // Backend base address; absent: the built-in configuration.
    std::optional<std::string> server;
    // "LAT,LON"; absent: the data folder's location settings.
    std::optional<std::string> location;
    std::optional<std::string> geocoder;
    // IP-echo address; absent: the backend's origin with path "/".
    std::optional<std::string> ipEcho;
    bool quitWhenReady = false;
    double timeoutSeconds = 60.0;
    // Play a match of this game from the menu (a command name of the game registry).
    std::optional<std::string> autoplay;
    // Matches to play with autoplay.
    std::uint64_t matches = 1;
    // With autoplay: the tournament template (its name key) to enter after the first run.
    std::optional<std::string> tournament;
    // With autoplay: the collections after the prizes.
    bool collectQuests = false;
    bool collectLevels = false;
    int freeCoins = 0;
    // Settings to change through the settings popup once the menu is usable.
    std::optional<std::string> settings;
    // With autoplay: how the bot leaves each game's tutorial ("play" or "skip").
    std::string tutorials = "play";
    // For tests: preferences written to the store before start-up (a whole number is stored
    // as an int, anything else as a string).
    std::vector<std::pair<std::string, std::string>> prefs;
    // The local ad network: share of loads that find an advert, share of shows that fail,
    // and the length of an advert in seconds.
    double adFillRate = 1.0;
    double adFailureRate = 0.0;
    int adSeconds = 5;
    // A picture of the screen once the menu is usable.
    std::optional<std::filesystem::path> screenshot;
    // Account steps, after the matches of --autoplay or alone from the menu, in this order:
    // sign-up, log-out, the bad-input run, log-in, password reset, deletion.
    std::optional<std::string> signUp;
    std::optional<std::string> username;
    std::optional<std::string> password;
    std::optional<std::string> referral;
    bool logOut = false;
    bool accountErrors = false;
    std::optional<std::string> logIn;
    std::optional<std::string> resetPassword;
    bool deleteAccount = false;
    std::optional<std::filesystem::path> outbox;
    bool HasAccountSteps() const {
        return signUp || logOut || accountErrors || logIn || resetPassword || deleteAccount;
    }
    // With --autoplay: one picture at each stage of the run.
    std::optional<std::filesystem::path> screenshotDir;
    // At exit: the frames' CPU time and the peak resident size, one JSON line on stderr.
    bool frameStats = false;

    // Every option of the client, with its help line; --autoplay takes the games' names.
    static OptionParser MakeParser(const GameRegistry& games);
    // Absent (with the reason in error) for a bad command line.
    static std::optional<ClientOptions> Parse(int argc, const char* const* argv,
                                              const GameRegistry& games, std::string& error,
                                              std::string* helpText = nullptr);
};

}  // namespace Velmora::App
