/*
 * Prints the playfield that a seed deals for one game from the registry. The game name is taken
 * from the front of the arguments and checked first, and the remaining arguments go to the option
 * parser. Wrong usage ends with exit code 2, a game whose printing fails with 1.
 */
#include "app/velmora-tool/board_command.hpp"

#include <charconv>
#include <cstdint>
#include <iostream>

#include "app/velmora/option_parser.hpp"
#include "client/games/registry/game_registry.hpp"

namespace Velmora::App {
namespace {

constexpr int kBadCommandLine = 2;
constexpr int kFailed = 1;

// Accepts decimal digits with an optional minus sign and nothing around them. "12x" is refused
// because last stops before the end, and 2147483648 because it does not fit 32 bits.
bool ParseSeed(const std::string& text, std::int32_t& seed) {
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, seed);
    return error == std::errc() && last == end;
}

}  // namespace

int RunBoardCommand(const std::vector<std::string>& arguments, const GameRegistry& games) {
    OptionParser options("velmora-tool board GAME", "Prints the playfield a seed deals; GAME is " +
                                                        games.CommandNames() + ".");
    options.AddValue("seed", "S", "the match seed (a 32-bit integer, default 0)")
        .AddFlag("help", "show this help");
    if (arguments.empty() || arguments.front() == "--help") {
        std::cout << options.HelpText();
        // The same text serves both cases, but a missing game name still counts as wrong usage.
        return arguments.empty() ? kBadCommandLine : 0;
    }
    const GameModule* game = games.Find(arguments.front());
    if (!game) {
        std::cerr << "velmora-tool: unknown game '" << arguments.front() << "' (use "
                  << games.CommandNames() << ")\n";
        return kBadCommandLine;
    }
    // printBoard may be unset for a registered game, and calling it unchecked would fail.
    if (!game->printBoard) {
        std::cerr << "velmora-tool: " << game->commandName << " has no playfield to print\n";
        return kBadCommandLine;
    }
    if (!options.Parse(std::vector<std::string>(arguments.begin() + 1, arguments.end()))) {
        std::cerr << "velmora-tool: " << options.Error() << " (see velmora-tool board --help)\n";
        return kBadCommandLine;
    }
    if (options.Has("help")) {
        std::cout << options.HelpText();
        return 0;
    }
    std::int32_t seed = 0;
    // Without --seed the condition is false and the seed stays 0, the default named in the help
    // text.
    if (auto text = options.Value("seed"); text && !ParseSeed(*text, seed)) {
        std::cerr << "velmora-tool: --seed wants a 32-bit integer, got '" << *text << "'\n";
        return kBadCommandLine;
    }
    if (!game->printBoard(seed, std::cout)) {
        std::cerr << "velmora-tool: the " << game->commandName
                  << " content could not be loaded (see the log above)\n";
        return kFailed;
    }
    return 0;
}

}  // namespace Velmora::App
