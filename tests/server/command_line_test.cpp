/*
 * Runs the real server binary as a child process and checks what a user of the command line sees:
 * exit codes, printed text and HTTP replies. Launch forks and connects the child's stdout to a
 * pipe, ReadAll or fgets takes the text from it, and WaitExit collects the exit code. Runs
 * expected to end by themselves are read to end of file and then waited for. Runs that serve
 * requests use port 0, learn the real port from the first printed line, talk to it over HTTP and
 * are ended with SIGTERM.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <regex>
#include <string>

namespace {

// The test that receives this must fclose `out` and reap `pid` through WaitExit. The defaults, -1
// and null, are what Launch hands back when no pipe could be made.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

// Starts the server binary with its stdout on a pipe.
Child Launch(const std::vector<std::string>& arguments) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        // Sends stderr away from both the pipe and the test's console, so the text read from `out`
        // is stdout alone.
        int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(pipe_fds[0]);
        std::vector<char*> argv{const_cast<char*>(VELMORA_SERVER_BINARY)};
        // execv wants non-const pointers. These point into `arguments`, which stays alive until
        // the new program replaces this process image.
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(VELMORA_SERVER_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, and 127 differs from the codes 0 and 2 that the tests expect.
        _exit(127);
    }
    // The parent has to drop its copy of the write end, or ReadAll would never see end of file
    // after the child exits.
    close(pipe_fds[1]);
    return {pid, fdopen(pipe_fds[0], "r")};
}

int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code; -1 makes it fail the comparisons with 0 and 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(FILE* file) {
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
    return text;
}

TEST(CommandLine, HelpListsEveryOption) {
    Child child = Launch({"--help"});
    // Drained before waiting: a child whose output fills the pipe would block in its write and
    // never exit.
    std::string text = ReadAll(child.out);
    fclose(child.out);
    EXPECT_EQ(WaitExit(child.pid), 0);
    for (const char* option :
         {"--port", "--bind", "--db", "--outbox", "--tls-cert", "--tls-key", "--stage",
          "--house-wait", "--guests-per-address", "--house-players", "--save-allowance",
          "--sandbox-payments", "--payment-checkout-url", "--verifier", "--verify-workers",
          "--verify-sample", "--verify-cpu-seconds", "--help"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, BadOptionsFailWithExitCodeTwo) {
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"--port", "http"}, std::vector<std::string>{"--wat"},
          std::vector<std::string>{"--tls-cert", "a.pem"},
          std::vector<std::string>{"--guests-per-address", "0"},
          std::vector<std::string>{"--house-players", "some"},
          std::vector<std::string>{"--payment-checkout-url", "pay.example.com"},
          std::vector<std::string>{"--verify-workers", "-1"},
          std::vector<std::string>{"--verify-sample", "1.5"},
          std::vector<std::string>{"--verify-cpu-seconds", "0"}}) {
        Child child = Launch(arguments);
        ReadAll(child.out);
        fclose(child.out);
        EXPECT_EQ(WaitExit(child.pid), 2) << arguments[0];
    }
}

TEST(CommandLine, TheSandboxCheckoutAndAWebhookKeyNeverRunTogether) {
    // Set before Launch because the child takes its environment from this process at the fork. It
    // is removed again below so that servers started by later tests do not inherit it.
    setenv("VELMORA_PAYMENT_WEBHOOK_KEY", "provider-key", 1);
    Child child = Launch({"--port", "0", "--sandbox-payments"});
    std::string text = ReadAll(child.out);
    fclose(child.out);
    unsetenv("VELMORA_PAYMENT_WEBHOOK_KEY");
    EXPECT_EQ(WaitExit(child.pid), 2);
    EXPECT_EQ(text.find("listening"), std::string::npos);
}

TEST(CommandLine, PrintsItsAddressServesAStageAndStopsCleanlyOnSigterm) {
    std::random_device seed;
    auto folder =
        std::filesystem::temp_directory_path() / ("velmora-cli-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    Child child = Launch({"--port", "0", "--db", (folder / "data" / "server.db").string(),
                          "--stage", "dev", "--fast-passwords"});
    char line[256] = {};
    // fgets blocks until the server prints its address, so this also serves as the wait for it to
    // start.
    ASSERT_NE(fgets(line, sizeof line, child.out), nullptr);
    std::smatch match;
    // The match results hold iterators into this string, so it must be a named variable that
    // outlives `match`.
    std::string text = line;
    ASSERT_TRUE(std::regex_match(text, match,
                                 std::regex("listening on http://127\\.0\\.0\\.1:(\\d+)/dev\n")))
        << text;
    int port = std::stoi(match[1]);
    httplib::Client client("127.0.0.1", port);
    auto health = client.Get("/dev/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    auto guest =
        client.Post("/dev/guests", R"({"device_uid":"cli","ip_address":"x"})", "application/json");
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->status, 200);
    EXPECT_EQ(client.Post("/guests", "{}", "application/json")->status, 404);  // outside the stage
    EXPECT_EQ(client.Get("/")->body, "127.0.0.1");  // the IP echo stays at the root
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    fclose(child.out);
    // The test made only `folder`, not `data` inside it, so finding either file shows that the
    // server created the missing directory.
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "outbox.jsonl") ||
                std::filesystem::exists(folder / "data" / "server.db"));
    std::filesystem::remove_all(folder);
}

// New guests from one address are limited per hour, by default and by option, whatever the
// device id says; a repeat of one creation (same Idempotency-Key) is not a new guest.
TEST(CommandLine, NewGuestsPerAddressAreLimited) {
    struct Case {
        std::vector<std::string> option;
        int allowed;
    };
    // With the option at 2, devices 0 and 1 are each created twice and all four requests get 200;
    // device 2 then gets 429. The first case passes no option and so checks the default of 5.
    for (const Case& c : {Case{{}, 5}, Case{{"--guests-per-address", "2"}, 2},
                          Case{{"--guests-per-address", "12"}, 12}}) {
        SCOPED_TRACE(c.allowed);
        std::random_device seed;
        auto folder =
            std::filesystem::temp_directory_path() / ("velmora-cli-" + std::to_string(seed()));
        std::vector<std::string> arguments{"--port", "0", "--db", (folder / "server.db").string(),
                                           "--fast-passwords"};
        arguments.insert(arguments.end(), c.option.begin(), c.option.end());
        Child child = Launch(arguments);
        char line[256] = {};
        ASSERT_NE(fgets(line, sizeof line, child.out), nullptr);
        std::smatch match;
        std::string text = line;
        ASSERT_TRUE(std::regex_search(text, match, std::regex(":(\\d+)\n")));
        httplib::Client client("127.0.0.1", std::stoi(match[1]));
        auto create = [&](int device, const std::string& key) {
            // For device 3 this gives {"ip_address":"x","device_uid":"d3"}.
            std::string body =
                R"({"ip_address":"x","device_uid":"d)" + std::to_string(device) + R"("})";
            auto reply =
                client.Post("/guests", {{"Idempotency-Key", key}}, body, "application/json");
            // 0 stands for no reply at all, which matches no expected status and avoids reading an
            // empty result.
            return reply ? reply->status : 0;
        };
        for (int i = 0; i < c.allowed; ++i) {
            ASSERT_EQ(create(i, "key-" + std::to_string(i)), 200) << i;
            EXPECT_EQ(create(i, "key-" + std::to_string(i)), 200) << "a repeat counts once";
        }
        EXPECT_EQ(create(c.allowed, "key-next"), 429) << "one address, a new device id";
        kill(child.pid, SIGTERM);
        EXPECT_EQ(WaitExit(child.pid), 0);
        // The read end stays open until the child has exited, so a late write to stdout cannot hit
        // a closed pipe.
        fclose(child.out);
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
