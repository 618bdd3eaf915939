/*
 * Runs the built client as a child process and judges it from outside: by its exit code, by the
 * stdout and stderr captured in files, and by the log in its data folder. The tests expect exit
 * code 0 for a clean run, 2 for options it refuses and 1 for a data folder it cannot use. Each run
 * gets a temporary folder that holds both the captured output and the data. The last test starts
 * no process; it calls the data folder lookup directly under changed environment variables.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/velmora/data_directory.hpp"
#include "tests/app/child_process.hpp"

namespace Velmora::App {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        // A writable array is needed, because mkdtemp replaces the X characters in place with the
        // name it chose.
        char pattern[] = "/tmp/velmora-cli-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

using Outcome = Testing::ProcessOutcome;
using Testing::ReadFileText;

// Starts the client with stdout and stderr sent to files in folder.
pid_t Start(const std::vector<std::string>& arguments, const fs::path& folder) {
    // The program comes first and the arguments follow; the path is a macro set at build time.
    std::vector<std::string> command{VELMORA_CLIENT_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Testing::StartWithOutputIn(command, folder);
}

Outcome RunClient(const std::vector<std::string>& arguments, const fs::path& folder) {
    // The same folder must go to both calls, since the output written after the start is read back
    // at the finish.
    return Testing::FinishProcess(Start(arguments, folder), folder);
}

TEST(VelmoraCliTest, HeadlessRunOfSixHundredFramesExitsCleanlyAndLogsToTheDataFolder) {
    TempFolder temp;
    fs::path data = temp.Path() / "data";
    Outcome outcome =
        RunClient({"--headless", "--frames", "600", "--data-dir", data.string()}, temp.Path());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "") << "stdout is kept for result lines";
    std::string log = ReadFileText(data / "velmora.log");
    EXPECT_NE(log.find("started (headless)"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped after 600 frames"), std::string::npos) << log;
}

TEST(VelmoraCliTest, HelpGoesToStdoutAndBadOptionsFailWithOneLine) {
    TempFolder temp;
    Outcome help = RunClient({"--help"}, temp.Path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--data-dir DIR"), std::string::npos);

    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    for (const Case& c : {Case{{"--bogus"}, "unknown option --bogus"},
                          Case{{"--headless", "--frames", "-1"}, "positive whole number"},
                          Case{{"--headless", "--timeout", "0"}, "positive whole number"}}) {
        Outcome bad = RunClient(c.arguments, temp.Path());
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
        // One newline means the complaint is a single line, with no usage text after it.
        EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
    }
}

TEST(VelmoraCliTest, UnusableCoordinatesAndAddressesAreRefused) {
    TempFolder temp;
    // One number is missing, a latitude lies beyond 90, and two words are not numbers.
    for (const char* location : {"48.85", "91,0", "north,south"}) {
        Outcome bad = RunClient({"--headless", "--frames", "5", "--data-dir",
                                 (temp.Path() / "data").string(), "--location", location},
                                temp.Path());
        EXPECT_EQ(bad.exitCode, 2) << location;
        EXPECT_NE(bad.err.find("--location needs LAT,LON"), std::string::npos) << bad.err;
        EXPECT_EQ(bad.out, "");
    }
    // Plain http leaves the machine only over TLS.
    for (const char* option : {"--server", "--geocoder"}) {
        Outcome bad =
            RunClient({"--headless", "--frames", "5", "--data-dir", (temp.Path() / "data").string(),
                       option, "http://example.com:8480"},
                      temp.Path());
        EXPECT_EQ(bad.exitCode, 2) << option;
        // The message must name the option and repeat the address, so that the user sees which of
        // several was refused.
        EXPECT_NE(bad.err.find(std::string(option) + " http://example.com:8480: "),
                  std::string::npos)
            << bad.err;
    }
}

TEST(VelmoraCliTest, UnusableDataFolderIsReportedNotCrashedOn) {
    TempFolder temp;
    // A plain file stands where a parent folder is needed, so creating the subfolder fails
    // whatever rights the user has, even for root.
    fs::path file = temp.Path() / "plain-file";
    std::ofstream(file) << "x";
    Outcome outcome = RunClient(
        {"--headless", "--frames", "1", "--data-dir", (file / "sub").string()}, temp.Path());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("cannot use data folder"), std::string::npos) << outcome.err;
}

TEST(VelmoraCliTest, TerminationSignalsQuitCleanly) {
    for (int signal : {SIGTERM, SIGINT}) {
        // A new folder per signal keeps the log of the SIGTERM run from satisfying the wait of the
        // SIGINT run.
        TempFolder temp;
        fs::path data = temp.Path() / "data";
        pid_t pid = Start({"--headless", "--realtime", "--data-dir", data.string()}, temp.Path());
        // This must stop the test, because kill with 0 or a negative number addresses whole groups
        // of processes.
        ASSERT_GT(pid, 0);
        // Wait until the loop runs (the start line is in the log), then ask it to stop.
        for (int i = 0;
             i < 500 && ReadFileText(data / "velmora.log").find("started") == std::string::npos;
             ++i) {
            // 500 rounds of 20 ms wait at most about ten seconds; after that the signal is sent
            // anyway and the checks below decide.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, signal);
        Outcome outcome = Testing::FinishProcess(pid, temp.Path());
        EXPECT_EQ(outcome.exitCode, 0) << "signal " << signal << ": " << outcome.err;
        // The exit code alone does not show that the signal was noticed, so the log must mention
        // it too.
        EXPECT_NE(ReadFileText(data / "velmora.log").find("quitting"), std::string::npos);
    }
}

TEST(DataDirectoryTest, FollowsXdgDataHomeElseHome) {
    // The values are copied into strings, because setenv may invalidate the pointers that getenv
    // returned.
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME wins; a relative or empty one falls back to HOME, and with both
    // empty the result is an empty path.
    for (const Case& c : {Case{"/x/data", "/home/p", "/x/data/velmora"},
                          Case{"relative", "/home/p", "/home/p/.local/share/velmora"},
                          Case{"", "/home/p", "/home/p/.local/share/velmora"}, Case{"", "", ""}}) {
        setenv("XDG_DATA_HOME", c.xdg, 1);
        setenv("HOME", c.home, 1);
        EXPECT_EQ(DefaultDataDirectory(), fs::path(c.expected)) << c.xdg << " " << c.home;
    }
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace Velmora::App
