/*
 * Replays one match input record without a window and reports the outcome as a JSON line and an
 * exit status. main turns the arguments into limits and one input name, loads the bytes under a
 * size cap, decodes them, runs the match and prints the result. Command-line problems, an
 * unreadable file among them, go to stderr through BadCommandLine; a record that is too large,
 * does not decode or does not play goes to stdout through Refuse. Apart from --help, stdout thus
 * holds one JSON line when the status is 0 or 1.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "client/games/installed/installed_games.hpp"
#include "client/games/replay/match_replay.hpp"
#include "client/match/replay/input_record.hpp"
#include "engine/log/log.hpp"

namespace {

using namespace Velmora;

constexpr int kVerified = 0;
constexpr int kRefused = 1;
constexpr int kBadCommandLine = 2;
// A record is never larger than the backend accepts; more is not read.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

constexpr const char* kUsage =
    "usage: velmora-verify [--max-frames N] [--max-cpu-ms MS] FILE\n"
    "Re-plays a match input record headless (FILE, or - for standard input) and prints one\n"
    "JSON line: the score and the digest of the final state, or why the record is refused.\n"
    "Exit status: 0 verified, 1 refused, 2 bad command line.\n";

int BadCommandLine(const std::string& message) {
    std::cerr << "velmora-verify: " << message << " (see velmora-verify --help)\n";
    return kBadCommandLine;
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto parsed = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "100x" stops from_chars short of end and "" has no
    // digits, so both fail, as do negative values and values too large for T. A failed call may
    // already have changed value, so the caller has to stop, as main does.
    return !text.empty() && parsed.ec == std::errc() && parsed.ptr == end && value >= 0;
}

int Refuse(Replay::RecordError error, const std::string& message) {
    nlohmann::ordered_json line = {
        {"ok", false}, {"error", Replay::Code(error)}, {"message", message}};
    std::cout << line.dump() << '\n';
    return kRefused;
}

}  // namespace

int main(int argc, char** argv) {
    Replay::ReplayLimits limits;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return kVerified;
        }
        if (arg == "--max-frames" || arg == "--max-cpu-ms") {
            if (i + 1 >= argc) return BadCommandLine(std::string(arg) + " needs a value");
            const std::string_view value = argv[++i];
            const bool ok = arg == "--max-frames" ? ParseNumber(value, limits.maxFrames)
                                                  : ParseNumber(value, limits.maxCpuMilliseconds);
            if (!ok) return BadCommandLine(std::string(arg) + " takes a number, not " + argv[i]);
            continue;
        }
        // A lone "-" has size 1 and falls through to become the file name, where it stands for
        // standard input.
        if (arg.size() > 1 && arg[0] == '-')
            return BadCommandLine("unknown option " + std::string(arg));
        if (!file.empty()) return BadCommandLine("one record at a time");
        file = arg;
    }
    if (file.empty()) return BadCommandLine("no record given");
    Engine::Log::SetStderrEnabled(false);

    std::vector<std::uint8_t> bytes;
    {
        std::ifstream stream;
        std::istream* in = &std::cin;
        if (file != "-") {
            stream.open(file, std::ios::binary);
            if (!stream) return BadCommandLine("cannot read " + file);
            in = &stream;
        }
        bytes.reserve(8192);
        char chunk[4096];
        // The cap is tested before each 4096-byte read, so the input overshoots it by at most one
        // chunk. After 16 full chunks the size is 65536, which is still allowed, and one more read
        // tells a record of exactly 64 KiB from a longer one. A short last read ends the loop;
        // gcount still counts the bytes it delivered.
        while (*in && bytes.size() <= kMaxRecordBytes) {
            in->read(chunk, sizeof chunk);
            bytes.insert(bytes.end(), chunk, chunk + in->gcount());
        }
    }
    if (bytes.size() > kMaxRecordBytes) {
        return Refuse(Replay::RecordError::Budget, "the record is larger than 64 KiB");
    }
    Replay::DecodeResult decoded = Replay::Decode(bytes);
    if (!decoded.ok()) return Refuse(decoded.error, decoded.message);

    Replay::ReplayResult result;
    // An exception thrown while the match runs becomes a refusal with its own error code, so the
    // caller still gets a JSON line.
    try {
        result = Replay::MatchReplay(InstalledGames()).Run(decoded.record, limits);
    } catch (const std::exception& e) {
        return Refuse(Replay::RecordError::Internal, e.what());
    }
    if (!result.ok()) return Refuse(result.error, result.message);
    nlohmann::ordered_json line = {{"ok", true},
                                   {"game", decoded.record.game},
                                   {"seed", decoded.record.seed},
                                   {"rules_version", decoded.record.rulesVersion},
                                   {"score", result.score},
                                   {"digest", result.digest},
                                   {"frames", result.frames},
                                   {"cpu_ms", std::round(result.cpuMilliseconds * 10) / 10}};
    std::cout << line.dump() << '\n';
    return kVerified;
}
