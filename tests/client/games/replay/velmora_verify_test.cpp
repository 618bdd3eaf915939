/*
 * Runs the velmora-verify program as a child process on recorded matches and checks its exit code,
 * its line of JSON and its error output. The suite records one bot match up front, and the tests
 * write it, whole or damaged, into a temporary folder of their own. Verify() starts the program
 * and collects the outcome, and Line() parses what it printed. Exit code 0 means a verified
 * record, 1 a refused one and 2 a command line that could not be used.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "client/games/installed/installed_games.hpp"
#include "client/games/replay/match_replay.hpp"
#include "client/match/replay/input_record.hpp"
#include "engine/log/log.hpp"
#include "tests/app/child_process.hpp"

namespace Velmora::Replay {
namespace {

namespace fs = std::filesystem;

using Outcome = Testing::ProcessOutcome;

// velmora-verify with the arguments, its standard input read from `input` when given.
Outcome Verify(const std::vector<std::string>& arguments, const fs::path& folder,
               const fs::path& input = {}) {
    // The program's path comes from a macro set by the build and goes first, as in any argument
    // list.
    std::vector<std::string> command{VELMORA_VERIFY_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Testing::FinishProcess(Testing::StartWithOutputIn(command, folder, input), folder);
}

class VelmoraVerifyTest : public ::testing::Test {
  protected:
    // The match is played once for the whole suite and shared, so the tests only pay for the child
    // processes. Logging to stderr is off while the bot plays and on again afterwards.
    static void SetUpTestSuite() {
        Engine::Log::SetStderrEnabled(false);
        played_ = new MatchReplay::PlayedMatch(
            MatchReplay(InstalledGames()).RecordBotMatch("match3", 2024, 30.0f));
        Engine::Log::SetStderrEnabled(true);
    }
    static void TearDownTestSuite() { delete played_; }
    void SetUp() override {
        char pattern[] = "/tmp/velmora-verify-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern has to be a writable array and not a
        // string literal. Each test gets a new folder, which TearDown removes with its contents.
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const fs::path file = folder_ / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a child process opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    static nlohmann::json Line(const Outcome& run) {
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        // The false turns exceptions off: text that is not JSON yields a discarded value instead
        // of a throw.
        return nlohmann::json::parse(run.out, nullptr, false);
    }

    static MatchReplay::PlayedMatch* played_;
    fs::path folder_;
};
MatchReplay::PlayedMatch* VelmoraVerifyTest::played_ = nullptr;

TEST_F(VelmoraVerifyTest, AnHonestRecordIsVerifiedToItsScoreFromAFileOrStandardInput) {
    const fs::path file = Write("match.vrec", Encode(played_->record));
    // The same bytes are given once as a file name and once through standard input, where "-"
    // stands for the file, and both runs have to give the same answers.
    for (const Outcome& run : {Verify({file.string()}, folder_), Verify({"-"}, folder_, file)}) {
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        const nlohmann::json line = Line(run);
        EXPECT_EQ(line["ok"], true);
        EXPECT_EQ(line["game"], "match3");
        EXPECT_EQ(line["seed"], 2024);
        EXPECT_EQ(line["rules_version"], 1);
        EXPECT_EQ(line["score"], played_->result.score);
        EXPECT_EQ(line["digest"], played_->result.digest);
        EXPECT_EQ(line["frames"], played_->record.frames.size());
        // CPU time differs from run to run, so only its lower bound can be checked.
        EXPECT_GE(line["cpu_ms"].get<double>(), 0.0);
    }
}

TEST_F(VelmoraVerifyTest, RecordsItCannotTrustAreRefusedWithACode) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        // Whatever b holds afterwards is what gets written. A change to r counts only once the
        // function has encoded it into b.
        std::function<void(InputRecord&, std::vector<std::uint8_t>&)> damage;
        const char* error;
    };
    const Case cases[] = {
        {"not a record",
         {},
         [](InputRecord&, auto& b) {
             // Five bytes are enough to be judged by their first four, so this is bad_magic, while
             // the empty file below is truncated.
             b = {'h', 'e', 'l', 'l', 'o'};
         },
         "bad_magic"},
        {"cut short", {}, [](InputRecord&, auto& b) { b.resize(b.size() / 2); }, "truncated"},
        {"empty", {}, [](InputRecord&, auto& b) { b.clear(); }, "truncated"},
        {"another game",
         {},
         [](InputRecord& r, auto& b) { r.game = "chess", b = Encode(r); },
         "unknown_game"},
        {"another rules version",
         {},
         [](InputRecord& r, auto& b) { r.rulesVersion = 99, b = Encode(r); },
         "rules_version"},
        {"two taps in one frame",
         {},
         [](InputRecord& r, auto& b) {
             // Only the first press is changed; one frame with both a press and a release is
             // enough for a refusal.
             for (RecordedFrame& f : r.frames) {
                 if (f.pointer.pressed) {
                     f.pointer.released = true;
                     break;
                 }
             }
             b = Encode(r);
         },
         "bad_input"},
        {"frames after the match ended",
         {},
         [](InputRecord& r, auto& b) {
             // The added frames copy the last one without its press, release and tap flags, so
             // they are valid input in themselves and the refusal comes from their position after
             // the end.
             RecordedFrame quiet = r.frames.back();
             quiet.pointer.pressed = quiet.pointer.released = quiet.pointer.tap = false;
             r.frames.insert(r.frames.end(), 600, quiet);
             b = Encode(r);
         },
         "bad_input"},
        {"over the frame budget", {"--max-frames", "100"}, [](InputRecord&, auto&) {}, "budget"},
        {"over the CPU budget",
         {"--max-cpu-ms", "1"},
         [](InputRecord& r, auto& b) {
             // Five copies of the match back to back: far more than a millisecond of work.
             const auto frames = r.frames;
             // frames is a copy because inserting a vector's own range into itself is not allowed.
             // Four copies and the original make five.
             for (int i = 0; i < 4; ++i)
                 r.frames.insert(r.frames.end(), frames.begin(), frames.end());
             b = Encode(r);
         },
         "budget"},
        {"larger than 64 KiB", {}, [](InputRecord&, auto& b) { b.resize(70 * 1024, 0); }, "budget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // played_ is shared by the suite, so the damage is done to a copy.
        InputRecord record = played_->record;
        std::vector<std::uint8_t> bytes = Encode(record);
        c.damage(record, bytes);
        std::vector<std::string> arguments = c.options;
        arguments.push_back(Write("damaged.vrec", bytes).string());
        const Outcome run = Verify(arguments, folder_);
        // A refused record is still an answer: exit code 1 with a JSON line on stdout, unlike the
        // bad command lines of the next test.
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        const nlohmann::json line = Line(run);
        EXPECT_EQ(line["ok"], false);
        EXPECT_EQ(line["error"], c.error) << line.dump();
        EXPECT_FALSE(line["message"].get<std::string>().empty());
    }
}

TEST_F(VelmoraVerifyTest, ABadCommandLineExitsTwoWithOneLineOnStandardError) {
    const fs::path file = Write("match.vrec", Encode(played_->record));
    // In the second list the option is unknown, and in the third the file name stands where the
    // number belongs. A file that does not exist also counts as a bad command line and gives 2,
    // not 1.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {"--bogus", file.string()},
                                                      {"--max-frames", file.string()},
                                                      {"--max-frames", "-3", file.string()},
                                                      {file.string(), file.string()},
                                                      {(folder_ / "missing.vrec").string()}}) {
        const Outcome run = Verify(arguments, folder_);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    const Outcome help = Verify({"--help"}, folder_);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--max-cpu-ms"), std::string::npos);
}

}  // namespace
}  // namespace Velmora::Replay
