/*
 * Turns the command line into a ClientOptions value, or into the first error found. MakeParser
 * declares the option names and their help, Parse reads them in groups and checks the
 * combinations, and the Read functions handle the test, advert and account groups. The checks
 * build on fields set earlier: the later groups look at autoplay and quitWhenReady, so those have
 * to be read first. Each failure fills error and returns at once, so a caller sees one message and
 * never a half-filled result.
 */
#include "app/velmora/client_options.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "client/games/registry/game_registry.hpp"

namespace Velmora::App {
namespace {

constexpr const char* kFillRateVariable = "VELMORA_AD_FILL_RATE";
constexpr const char* kFailureRateVariable = "VELMORA_AD_FAILURE_RATE";
constexpr const char* kAdSecondsVariable = "VELMORA_AD_SECONDS";
// The longest advert ParseSeconds accepts, in seconds. The error message is built from it, but the
// help text in MakeParser spells out 600 by itself, so the two have to change together.
constexpr int kLongestAd = 600;

// The option's value, else the environment variable's, else nothing; `source` names where
// the value came from for the error message.
std::optional<std::string> ValueOrEnvironment(const OptionParser& parser, const char* option,
                                              const char* variable, std::string& source) {
    // The command line wins: the environment is read only when the option is absent. A variable
    // set to an empty string still counts as a value, and the number parsers then reject it with
    // an error that names the variable.
    if (auto value = parser.Value(option)) {
        source = std::string("--") + option;
        return value;
    }
    if (const char* value = std::getenv(variable)) {
        source = variable;
        return std::string(value);
    }
    return std::nullopt;
}

bool ParseShare(const std::string& text, double& share) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [last, status] = std::from_chars(text.data(), end, value);
    // The range test is written as a negated "inside" so that NaN fails too: from_chars accepts
    // the text "nan", and each comparison with NaN is false. "0.5" passes, "0.5x" leaves last
    // short of end, and "1.01" is out of range. share is written only after all tests pass, so a
    // rejected text leaves the default in place.
    if (status != std::errc() || last != end || !(value >= 0.0 && value <= 1.0)) return false;
    share = value;
    return true;
}

bool ParseSeconds(const std::string& text, int& seconds) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [last, status] = std::from_chars(text.data(), end, value);
    // Only whole seconds get through: "2.5" stops at the point and so does not reach end, a number
    // too large for int comes back with an error status, and 600 is accepted where 601 is not.
    if (status != std::errc() || last != end || value < 0 || value > kLongestAd) return false;
    seconds = value;
    return true;
}

bool ReadAdSettings(const OptionParser& parser, ClientOptions& options, std::string& error) {
    std::string source;
    // When neither the option nor the variable is present, text is empty, the parse is skipped and
    // the default from ClientOptions stays. source is filled before the parse, so the message can
    // say "--ad-fill-rate" or the variable's name, whichever supplied the bad text.
    if (auto text = ValueOrEnvironment(parser, "ad-fill-rate", kFillRateVariable, source);
        text && !ParseShare(*text, options.adFillRate)) {
        error = source + " needs a share from 0 to 1, not '" + *text + "'";
        return false;
    }
    if (auto text = ValueOrEnvironment(parser, "ad-failure-rate", kFailureRateVariable, source);
        text && !ParseShare(*text, options.adFailureRate)) {
        error = source + " needs a share from 0 to 1, not '" + *text + "'";
        return false;
    }
    if (auto text = ValueOrEnvironment(parser, "ad-seconds", kAdSecondsVariable, source);
        text && !ParseSeconds(*text, options.adSeconds)) {
        error = source + " needs whole seconds from 0 to " + std::to_string(kLongestAd) +
                ", not '" + *text + "'";
        return false;
    }
    return true;
}

// Copies the account options first and checks them afterwards, because the rules compare them with
// each other. quitWhenReady must already be set when this runs.
bool ReadAccountSteps(const OptionParser& parser, ClientOptions& options, std::string& error) {
    options.signUp = parser.Value("sign-up");
    options.username = parser.Value("username");
    options.password = parser.Value("password");
    options.referral = parser.Value("referral");
    options.logOut = parser.Has("log-out");
    options.logIn = parser.Value("log-in");
    options.accountErrors = parser.Has("account-errors");
    options.resetPassword = parser.Value("reset-password");
    options.deleteAccount = parser.Has("delete-account");
    if (auto outbox = parser.Value("outbox")) options.outbox = std::filesystem::path(*outbox);
    if ((options.username || options.referral) && !options.signUp) {
        error = "--username and --referral go with --sign-up";
        return false;
    }
    if (options.password && !options.signUp && !options.logIn) {
        error = "--password goes with --sign-up or --log-in";
        return false;
    }
    // These three steps read codes from the outbox. Logging in, logging out and deleting do not,
    // so "--log-in EMAIL --log-out" is accepted without --outbox, while "--sign-up EMAIL" alone is
    // not.
    const bool needsCodes = options.signUp || options.accountErrors || options.resetPassword;
    if (needsCodes && !options.outbox) {
        error = "--sign-up, --account-errors and --reset-password need --outbox FILE";
        return false;
    }
    // Neither of these steps carries an e-mail address of its own, so one has to come from
    // --log-in or --sign-up. "--reset-password NEW --outbox FILE" therefore fails until one of
    // them is added.
    if ((options.accountErrors || options.resetPassword) && !options.logIn && !options.signUp) {
        error = "--account-errors and --reset-password need the address of --log-in or --sign-up";
        return false;
    }
    if (options.HasAccountSteps() && options.quitWhenReady) {
        error = "account steps and --quit-when-ready cannot be used together";
        return false;
    }
    return true;
}

// Has to run after Parse has set autoplay, since --tutorials is refused without it. The
// preferences carry no such condition and can be given for any run.
bool ReadTestSettings(const OptionParser& parser, ClientOptions& options, std::string& error) {
    if (auto tutorials = parser.Value("tutorials")) {
        if (!options.autoplay) {
            error = "--tutorials needs --autoplay";
            return false;
        }
        if (*tutorials != "play" && *tutorials != "skip") {
            error = "--tutorials takes play or skip, not '" + *tutorials + "'";
            return false;
        }
        options.tutorials = *tutorials;
    }
    for (const std::string& pref : parser.Values("pref")) {
        const std::size_t equals = pref.find('=');
        // Position 0 means an empty key and npos means no equals sign; both are refused. Only the
        // first "=" separates, so "a=b=c" stores "b=c" under "a", and "a=" stores an empty value.
        // Repeated keys are all kept, in the order given.
        if (equals == 0 || equals == std::string::npos) {
            error = "--pref needs KEY=VALUE, not '" + pref + "'";
            return false;
        }
        options.prefs.emplace_back(pref.substr(0, equals), pref.substr(equals + 1));
    }
    return true;
}

}  // namespace

// The one place where option names are declared; Parse and the Read functions look values up by
// the same strings, so renaming an option means changing both sides. Defaults such as 60 or 600
// seconds are plain text here, and the values in force are set in ClientOptions and Parse. The
// game names are taken from the registry, so a newly registered game appears in the help without
// an edit here.
OptionParser ClientOptions::MakeParser(const GameRegistry& games) {
    OptionParser parser("velmora", "The Velmora skill-games tournament client.");
    parser.AddFlag("help", "Show this help and exit.")
        .AddFlag(
            "headless",
            "Run without a window or audio device, on a virtual 60 fps clock, as fast as possible.")
        .AddFlag("realtime", "With --headless: pace frames to the wall clock (60 per second).")
        .AddValue("frames", "N", "Quit cleanly after N frames.")
        .AddValue("replay", "FILE",
                  "Play a match input record back in the window (with --headless at full "
                  "speed), then print its score as one JSON line and exit.")
        .AddFlag("frame-stats",
                 "At exit, print the frames' CPU time (median, p99, max) and the peak resident "
                 "size as one JSON line on stderr.")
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
                  "Play GAME (" + games.CommandNames(", ") +
                      ") from the menu with the game's bot: the free first match on a new player, "
                      "tournaments after it; collect the prizes from the results screen, print one "
                      "JSON line per match on stdout and exit.")
        .AddValue("matches", "N", "With --autoplay: matches to play (default 1).")
        .AddValue("tournament", "NAME",
                  "With --autoplay: the tournament to enter after the first match, by its "
                  "template name (e.g. TOURNAMENT_COIN_CLASH); default: the first coin "
                  "tournament with a fee that the balance covers, else the first coin "
                  "tournament with a fee, paid by an advert.")
        .AddFlag("collect-quests",
                 "With --autoplay: after the prizes, collect the completed quests of both tabs.")
        .AddFlag("collect-levels",
                 "With --autoplay: after the quests, collect the level rewards from the levels "
                 "popup (a guest's stay inert).")
        .AddValue("free-coins", "N",
                  "With --autoplay: last, press the shop's free reward N times, watching the "
                  "advert when it asks for one.")
        .AddValue("settings", "LIST",
                  "Change settings through the side menu and the settings popup once the menu is "
                  "usable, e.g. music=off,sfx=on,haptics=off,language=fr; then go on with "
                  "--autoplay, or quit.")
        .AddValue("tutorials", "play|skip",
                  "With --autoplay: play each game's tutorial to its end (default, what a new "
                  "player gets) or leave it through its skip button; the menu tutorials are "
                  "played either way.")
        .AddValue("pref", "KEY=VALUE",
                  "For tests, repeatable: store VALUE under KEY in the preferences before "
                  "start-up (e.g. rewardTutorialCompleted=1).")
        .AddValue("timeout", "S",
                  "With --quit-when-ready or --autoplay: give up after S wall-clock seconds "
                  "(default 60, with --autoplay 600), exit 3.")
        .AddValue("screenshot", "FILE", "Save a PNG of the window once the menu is usable.")
        .AddValue("screenshot-dir", "DIR",
                  "With --autoplay: save a PNG at each stage (menu, 20 s into the match, final "
                  "score, menu after the match, tournament list, confirmation, leaderboard after "
                  "the match, results; with the collections: quests, levels popup, free reward).")
        .AddValue("sign-up", "EMAIL",
                  "Account step: sign the guest up with EMAIL through the profile, the code read "
                  "from --outbox.")
        .AddValue("username", "NAME",
                  "With --sign-up: the username (default: the e-mail's local part).")
        .AddValue("password", "PASSWORD",
                  "With --sign-up or --log-in: the password (default Velm0ra!pass).")
        .AddValue("referral", "CODE", "With --sign-up: a referral code.")
        .AddFlag("log-out", "Account step: log out from the profile.")
        .AddFlag("account-errors",
                 "Account step: bad inputs in every account form, one JSON line per case (needs "
                 "--log-in or --sign-up for the registered address).")
        .AddValue("log-in", "EMAIL", "Account step: log in with EMAIL from the profile.")
        .AddValue("reset-password", "NEW_PASSWORD",
                  "Account step: reset the password through \"Forgot password?\" (logged out "
                  "first), check the old one is refused, then log in with the new one.")
        .AddFlag("delete-account", "Account step: delete the registered account.")
        .AddValue("outbox", "FILE", "The server's outbox, where the account steps read codes.")
        .AddValue("ad-fill-rate", "R",
                  "Share of advert loads that find an advert, 0 to 1 (default 1; or "
                  "VELMORA_AD_FILL_RATE).")
        .AddValue("ad-failure-rate", "R",
                  "Share of loaded adverts that fail to show, 0 to 1 (default 0; or "
                  "VELMORA_AD_FAILURE_RATE).")
        .AddValue("ad-seconds", "S",
                  "Length of a simulated advert in seconds, 0 to 600 (default 5; or "
                  "VELMORA_AD_SECONDS).");
    return parser;
}

std::optional<ClientOptions> ClientOptions::Parse(int argc, const char* const* argv,
                                                  const GameRegistry& games, std::string& error,
                                                  std::string* helpText) {
    OptionParser parser = MakeParser(games);
    // Filled before parsing, so the caller has the help text even when the command line turns out
    // to be bad.
    if (helpText) *helpText = parser.HelpText();
    if (!parser.Parse(argc, argv)) {
        error = parser.Error();
        return std::nullopt;
    }
    ClientOptions options;
    options.help = parser.Has("help");
    options.headless = parser.Has("headless");
    options.realtime = parser.Has("realtime");
    options.frameStats = parser.Has("frame-stats");
    options.frames = parser.PositiveInteger("frames");
    if (auto replay = parser.Value("replay")) options.replay = std::filesystem::path(*replay);
    // PositiveInteger gives back an optional, and its complaint about a bad number is picked up
    // from parser.Error(). The same check therefore follows each later group of numeric reads,
    // before the values are relied on.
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
    // The client dereferences the game it looks up by this name without testing it again, so an
    // unknown name has to stop here.
    if (options.autoplay && !games.Find(*options.autoplay)) {
        error = "--autoplay takes " + games.CommandNames() + ", not \"" + *options.autoplay + "\"";
        return std::nullopt;
    }
    // The stage pictures take their list of match shots from the autoplay game, which the client
    // looks up from this option alone. Without a game there would be nothing to look up.
    if (options.screenshotDir && !options.autoplay) {
        error = "--screenshot-dir goes with --autoplay";
        return std::nullopt;
    }
    if (options.autoplay && options.quitWhenReady) {
        error = "--autoplay and --quit-when-ready cannot be used together";
        return std::nullopt;
    }
    // The error waits for a valid number: a missing --matches keeps the default of 1, and a
    // malformed one is caught by the parser.Error() check that follows.
    if (auto matches = parser.PositiveInteger("matches")) {
        if (!options.autoplay) {
            error = "--matches needs --autoplay";
            return std::nullopt;
        }
        options.matches = *matches;
    }
    if (!parser.Error().empty()) {
        error = parser.Error();
        return std::nullopt;
    }
    options.tournament = parser.Value("tournament");
    // One test covers two mistakes, and the message is chosen by whether --autoplay was given.
    // With a game but an empty name, the template name is what is wanting.
    if (options.tournament && (!options.autoplay || options.tournament->empty())) {
        error = options.autoplay ? "--tournament needs a template name"
                                 : "--tournament needs --autoplay";
        return std::nullopt;
    }
    options.settings = parser.Value("settings");
    options.collectQuests = parser.Has("collect-quests");
    options.collectLevels = parser.Has("collect-levels");
    // The cap is applied on the 64-bit value before the cast, so a huge number cannot wrap in an
    // int: 5000 becomes 1000, and 3 stays 3.
    if (auto presses = parser.PositiveInteger("free-coins"))
        options.freeCoins = static_cast<int>(std::min<std::uint64_t>(*presses, 1000));
    if (!parser.Error().empty()) {
        error = parser.Error();
        return std::nullopt;
    }
    // freeCoins is 0 unless the option was given, and an accepted count is at least 1, so "above
    // 0" doubles as the test for its presence.
    if ((options.collectQuests || options.collectLevels || options.freeCoins > 0) &&
        !options.autoplay) {
        error = "--collect-quests, --collect-levels and --free-coins need --autoplay";
        return std::nullopt;
    }
    // These run only now because they read fields set above. Their order also decides which
    // message appears when several groups are wrong: test settings first, then adverts, then
    // account steps.
    if (!ReadTestSettings(parser, options, error)) return std::nullopt;
    if (!ReadAdSettings(parser, options, error)) return std::nullopt;
    if (!ReadAccountSteps(parser, options, error)) return std::nullopt;
    // A run that plays matches needs longer than the usual 60 seconds. The option is looked up
    // again because timeoutSeconds alone cannot tell a typed 60 from the default: "--autoplay GAME
    // --timeout 60" keeps 60.
    if (options.autoplay && !parser.Value("timeout")) options.timeoutSeconds = 600.0;
    if (auto dir = parser.Value("data-dir")) {
        // An empty path is how the client recognises that no default folder could be found, so an
        // empty value typed by the user is refused here with a message of its own.
        if (dir->empty()) {
            error = "--data-dir needs a folder";
            return std::nullopt;
        }
        options.dataDir = std::filesystem::path(*dir);
    }
    return options;
}

}  // namespace Velmora::App
