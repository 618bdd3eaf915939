/*
 * Runs many scripted players against one server from a single loop and reports what they measured.
 * The options decide how many there are, how quickly they arrive and when the run ends. Every pass
 * steps the players that have arrived, pumps the shared HTTP client and sleeps for a millisecond.
 * After the time is up, requests still under way get a bounded time to finish before the
 * statistics are printed.
 */
#include "app/velmora-tool/load/load_command.hpp"

#include <iostream>
#include <memory>
#include <thread>

#include "app/velmora-tool/load/scripted_player.hpp"
#include "app/velmora/option_parser.hpp"

namespace Velmora::Load {
namespace {

using Clock = std::chrono::steady_clock;

// Requests still in flight when the time is up get this long to finish.
constexpr auto kDrain = std::chrono::seconds(20);

// The defaults are repeated as text in the help lines of ReadOptions and must be kept equal by
// hand.
struct LoadOptions {
    int players = 50;
    double minutes = 1;
    int days = 1000;
    double ramp_seconds = 10;
    std::string server;
};

// A false result means the command ends now with exit_code, which is 0 after --help and 2 after
// bad input.
bool ReadOptions(const std::vector<std::string>& arguments, LoadOptions& load, int& exit_code) {
    App::OptionParser options("velmora-tool load",
                              "Plays scripted players' days against a server and prints the "
                              "throughput, latencies and errors per route.");
    options.AddValue("server", "URL", "the server's base address (required)")
        .AddValue("players", "N", "players at once (default 50)")
        .AddValue("minutes", "M", "how long to play (default 1)")
        .AddValue("days", "D", "days each player plays at most (default 1000)")
        .AddValue("ramp", "S", "seconds over which the players arrive (default 10)")
        .AddFlag("help", "show this text");
    if (!options.Parse(arguments)) {
        std::cerr << "velmora-tool: " << options.Error() << "\n";
        exit_code = 2;
        return false;
    }
    if (options.Has("help")) {
        std::cout << options.HelpText();
        exit_code = 0;
        return false;
    }
    if (auto n = options.PositiveInteger("players")) load.players = static_cast<int>(*n);
    if (auto n = options.PositiveInteger("minutes")) load.minutes = static_cast<double>(*n);
    if (auto n = options.PositiveInteger("days")) load.days = static_cast<int>(*n);
    if (auto n = options.PositiveInteger("ramp")) load.ramp_seconds = static_cast<double>(*n);
    load.server = options.Value("server").value_or("");
    // The parser's error is looked at a second time because the number reads above come after the
    // first check.
    if (!options.Error().empty() || load.server.empty()) {
        std::cerr << "velmora-tool: "
                  << (options.Error().empty() ? "load needs --server URL" : options.Error())
                  << "\n";
        exit_code = 2;
        return false;
    }
    while (!load.server.empty() && load.server.back() == '/') load.server.pop_back();
    return true;
}

}  // namespace

int RunLoadCommand(const std::vector<std::string>& arguments) {
    LoadOptions load;
    int exit_code = 0;
    if (!ReadOptions(arguments, load, exit_code)) return exit_code;

    Engine::HttpClient http;
    RouteStats stats;
    std::vector<std::unique_ptr<ScriptedPlayer>> players;
    for (int i = 0; i < load.players; ++i) {
        // Players live behind pointers so that their addresses stay put while the vector grows;
        // their reply callbacks capture this.
        players.push_back(std::make_unique<ScriptedPlayer>(i, load.server, http, stats, load.days));
    }
    auto start = Clock::now();
    auto end = start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(load.minutes * 60));
    auto ramp = std::chrono::duration<double>(load.ramp_seconds);
    bool playing = true;
    while (playing && Clock::now() < end) {
        auto now = Clock::now();
        // The share of players present grows evenly over the ramp: with 50 players and 10 s, 25
        // are stepped after 5 s. It is capped at 1 so the index stays within the vector.
        double arrived = std::min(1.0, std::chrono::duration<double>(now - start) / ramp);
        auto present = static_cast<size_t>(arrived * static_cast<double>(players.size()));
        playing = false;
        // At least one player is stepped from the first pass on, when the share is still close to
        // 0.
        for (size_t i = 0; i < std::max<size_t>(present, 1); ++i) {
            players[i]->Step(now);
            playing = playing || !players[i]->Done();
        }
        http.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Bounded: what is in flight finishes or is dropped after the drain time.
    auto drain_end = Clock::now() + kDrain;
    // Step is not called here, and the reply handlers just schedule the next stage, so no new
    // requests start while the rest drain.
    while (http.InFlight() > 0 && Clock::now() < drain_end) {
        http.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The drain time is part of the divisor, since replies that arrive in it are counted too: 60 s
    // of play and 5 s of drain give rates over 65 s.
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << load.players << " players, " << seconds << " s against " << load.server << "\n";
    stats.Print(std::cout, seconds);
    // Refusals with a 4xx status do not make the run fail.
    return stats.Errors() == 0 ? 0 : 1;
}

}  // namespace Velmora::Load
