/*
 * Picks a printer from a fixed table by game name, reads the optional seed and lets the printer
 * write the playfield to standard output. The arguments are checked before the playfield is
 * printed, and complaints go to standard error, apart from the board. The result is 0 for success
 * or requested help, 2 for a bad command line and 1 when the printer reports failure.
 */
#include "app/velmora-tool/board_command.hpp"

#include <charconv>
#include <cstdint>
#include <functional>
#include <iostream>
#include <ostream>
#include <string_view>

#include "app/velmora/option_parser.hpp"
#include "client/games/bubble/model/board_printer.hpp"
#include "client/games/match3/model/board_printer.hpp"
#include "client/games/runner/runner_board.hpp"
#include "client/games/solitaire/model/print_deal.hpp"

namespace Velmora::App {
namespace {

constexpr int kBadCommandLine = 2;
constexpr int kFailed = 1;

// Each printer returns true when it could print the playfield.
struct GamePrinter {
    std::string_view name;
    std::function<bool(std::int32_t, std::ostream&)> print;
};

// Gives the games one signature in which true means success. PrintDeal has no result that is
// looked at, so solitaire counts as printed, while PrintTrack reports success as 0 and is compared
// with it. A new game also needs its name in the help and error texts below, which are written out
// by hand.
const GamePrinter kPrinters[] = {
    {"match3", [](std::int32_t s, std::ostream& o) { return Match3::PrintBoard(s, o); }},
    {"solitaire",
     [](std::int32_t s, std::ostream& o) {
         Solitaire::PrintDeal(s, o);
         return true;
     }},
    {"bubble", [](std::int32_t s, std::ostream& o) { return Bubble::PrintBoard(s, o); }},
    {"runner", [](std::int32_t s, std::ostream& o) { return Runner::PrintTrack(s, o) == 0; }},
};

const GamePrinter* FindPrinter(std::string_view game) {
    for (const GamePrinter& printer : kPrinters) {
        if (printer.name == game) return &printer;
    }
    return nullptr;
}

// from_chars takes no leading space or plus sign and reports a number outside 32 bits as an error.
// For "12a" it stops at the a, so last is not end and the text is refused.
bool ParseSeed(const std::string& text, std::int32_t& seed) {
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, seed);
    return error == std::errc() && last == end;
}

}  // namespace

int RunBoardCommand(const std::vector<std::string>& arguments) {
    OptionParser options("velmora-tool board GAME",
                         "Prints the playfield a seed deals; GAME is match3, solitaire, bubble or "
                         "runner.");
    options.AddValue("seed", "S", "the match seed (a 32-bit integer, default 0)")
        .AddFlag("help", "show this help");
    // Comes before the lookup, which would take --help for a game name. Both cases print the same
    // help, but a call without arguments still counts as a mistake and returns 2.
    if (arguments.empty() || arguments.front() == "--help") {
        std::cout << options.HelpText();
        return arguments.empty() ? kBadCommandLine : 0;
    }
    const GamePrinter* printer = FindPrinter(arguments.front());
    if (!printer) {
        std::cerr << "velmora-tool: unknown game '" << arguments.front()
                  << "' (use match3, solitaire, bubble or runner)\n";
        return kBadCommandLine;
    }
    // The game name is left out, so the parser sees only what follows it.
    if (!options.Parse(std::vector<std::string>(arguments.begin() + 1, arguments.end()))) {
        std::cerr << "velmora-tool: " << options.Error() << " (see velmora-tool board --help)\n";
        return kBadCommandLine;
    }
    if (options.Has("help")) {
        std::cout << options.HelpText();
        return 0;
    }
    std::int32_t seed = 0;
    // Without --seed the test stops at the empty optional and seed keeps its 0.
    if (auto text = options.Value("seed"); text && !ParseSeed(*text, seed)) {
        std::cerr << "velmora-tool: --seed wants a 32-bit integer, got '" << *text << "'\n";
        return kBadCommandLine;
    }
    if (!printer->print(seed, std::cout)) {
        std::cerr << "velmora-tool: the " << printer->name
                  << " content could not be loaded (see the log above)\n";
        return kFailed;
    }
    return 0;
}

}  // namespace Velmora::App
