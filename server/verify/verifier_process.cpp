/*
 * Runs an external program once on a record and turns whatever happens, from a failed spawn to a
 * well-formed answer, into one VerifierOutcome. Run opens two pipes, spawns the child on them,
 * sets its resource limits and only then lets Exchange send the record. Exchange feeds and reads
 * in one loop and reaps a child that ends by itself; when it gives up, Run kills and reaps the
 * child instead. Parse then accepts an answer only where its JSON agrees with the exit code.
 */
#include "server/verify/verifier_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

extern char** environ;

namespace Velmora::Server {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// The verifier prints one short line; more than this is not an answer.
constexpr size_t kMaxOutputBytes = 16 * 1024;

// kFailed says that the run gave no verdict on the record, unlike kRefused, which Parse returns
// when the verifier itself said no.
VerifierOutcome Failed(std::string reason) {
    VerifierOutcome outcome;
    outcome.kind = VerifierOutcome::Kind::kFailed;
    outcome.reason = std::move(reason);
    return outcome;
}

// An error code as the verifier names it; anything else is not trusted into the books.
std::string ErrorCode(const Json& answer) {
    auto found = answer.find("error");
    if (found == answer.end() || !found->is_string()) return "unknown";
    std::string code = found->get<std::string>();
    // A code passes unchanged or not at all: `bad_head` stays, while `Bad-Head` or a name of 33
    // letters becomes "unknown".
    if (code.empty() || code.size() > 32) return "unknown";
    for (char c : code) {
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return "unknown";
    }
    return code;
}

// Owns both ends and closes what is still open on destruction, so an early return in Run leaks no
// descriptor. O_CLOEXEC keeps the ends out of programs that other threads spawn meanwhile; the
// copies dup2 makes for the child do not carry the flag.
class Pipe {
  public:
    Pipe() {
        if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
    }
    ~Pipe() {
        Close(0);
        Close(1);
    }
    bool ok() const { return fds_[0] >= 0; }
    int read_end() const { return fds_[0]; }
    int write_end() const { return fds_[1]; }
    // A closed end becomes -1, so closing twice does nothing and Exchange can read -1 as "this
    // direction is finished".
    void Close(int end) {
        if (fds_[end] >= 0) ::close(fds_[end]);
        fds_[end] = -1;
    }

  private:
    int fds_[2] = {-1, -1};
};

struct Limit {
    __rlimit_resource resource;
    rlim_t soft;
    rlim_t hard;
};

// Limits applied before the child has its record: it does nothing but read until then.
bool ApplyLimits(pid_t child, const VerifierLimits& limits) {
    // The kernel counts whole seconds, so the budget is rounded up and is at least 1: 0.3 becomes
    // 1 and 2.5 becomes 3. The finer value goes to the program itself as --max-cpu-ms.
    auto cpu = static_cast<rlim_t>(std::max(1.0, std::ceil(limits.cpu_seconds)));
    const Limit all[] = {
        // SIGXCPU at the soft limit, SIGKILL a second later.
        {RLIMIT_CPU, cpu, cpu + 1},
        {RLIMIT_AS, limits.memory_bytes, limits.memory_bytes},
        {RLIMIT_CORE, 0, 0},
        {RLIMIT_NPROC, 0, 0},
    };
    for (const Limit& limit : all) {
        rlimit value{limit.soft, limit.hard};
        if (::prlimit(child, limit.resource, &value, nullptr) != 0) {
            // NPROC 0 is refused for root on some kernels; the others must hold.
            if (limit.resource != RLIMIT_NPROC) return false;
        }
    }
    return true;
}

pid_t Spawn(const VerifierLimits& limits, Pipe& input, Pipe& output) {
    // The argument vector points into these two strings, so both must live until posix_spawn
    // returns. The default of 2 seconds gives "2000".
    std::string cpu_ms = std::to_string(static_cast<int64_t>(limits.cpu_seconds * 1000));
    std::string program = limits.program.string();
    std::vector<char*> argv = {program.data(), const_cast<char*>("--max-cpu-ms"), cpu_ms.data(),
                               const_cast<char*>("-"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added. Closing everything from 3 up has to come last,
    // because the pipe ends must still be open when they are copied to 0 and 1.
    posix_spawn_file_actions_adddup2(&actions, input.read_end(), 0);
    posix_spawn_file_actions_adddup2(&actions, output.write_end(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Nothing of the server (sockets, the database) reaches the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A spawned program inherits the caller's signal mask and ignored signals, and Run's caller
    // has SIGPIPE blocked or ignored. The empty mask and the default action undo that for the
    // child.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Its own process group, so a kill reaches anything it starts.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t child = -1;
    int error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? child : -1;
}

// A negative pid addresses the process group, which has the child's pid as its number. The caller
// still has to reap the child.
void Kill(pid_t child) {
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
}

// Feeds the record and collects the answer until both pipes are done, the wall time runs
// out or the server stops. Returns "" or the reason it gave up.
std::string Exchange(pid_t child, const VerifierLimits& limits, std::string_view record,
                     Pipe& input, Pipe& output, std::string& answer, int& exit_status,
                     const std::atomic<bool>* cancel) {
    ::fcntl(input.write_end(), F_SETFL, O_NONBLOCK);
    ::fcntl(output.read_end(), F_SETFL, O_NONBLOCK);
    // One deadline covers the exchange and the wait for the exit: with the default 8 seconds, a
    // child that closes its output after 7 has 1 left to end.
    auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(limits.wall_seconds * 1000));
    size_t written = 0;
    if (record.empty()) input.Close(1);
    // Both directions share one poll. Writing the whole record first could hang for good, with the
    // child stuck on a full output pipe and the server on a full input pipe.
    while (output.read_end() >= 0) {
        if (cancel && cancel->load()) return "stopped";
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return "timeout";
        pollfd fds[2] = {{output.read_end(), POLLIN, 0}, {input.write_end(), POLLOUT, 0}};
        int count = input.write_end() >= 0 ? 2 : 1;
        // A poll lasts 100 ms at most, so a cancel is noticed soon even when the child is silent.
        int ready = ::poll(fds, count, static_cast<int>(std::min<int64_t>(left.count(), 100)));
        if (ready < 0 && errno != EINTR) return "poll_failed";
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // The pipe takes only what fits, so a large record goes out over several passes, each
            // starting at `written`. Closing after the last byte gives the child its end of file.
            ssize_t n =
                ::write(input.write_end(), record.data() + written, record.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            // A reader that left early (it refused the head) ends the feed, not the run.
            if ((n < 0 && errno != EAGAIN) || written == record.size()) input.Close(1);
        }
        // A hang-up can arrive with bytes still in the pipe, so it is handled by reading on; only
        // a read of 0 or a real error closes this end.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[4096];
            ssize_t n = ::read(output.read_end(), buffer, sizeof buffer);
            if (n > 0) {
                answer.append(buffer, static_cast<size_t>(n));
                if (answer.size() > kMaxOutputBytes) return "bad_output";
            } else if (n == 0 || errno != EAGAIN) {
                output.Close(0);
            }
        }
    }
    // Its output is closed; it still has to end before the deadline.
    while (true) {
        int status = 0;
        // WNOHANG lets the loop keep checking the cancel flag and the deadline. Success here has
        // already reaped the child, so Run must not wait for it again.
        pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            exit_status = status;
            return "";
        }
        if (done < 0 && errno != EINTR) return "wait_failed";
        if (cancel && cancel->load()) return "stopped";
        if (Clock::now() >= deadline) return "timeout";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

// `ok` true needs exit code 0 and `ok` false needs 1; other pairs are failures.
// {"ok":false,"error":"bad_seed"} is kRefused "bad_seed" with exit 1, but kFailed "exit 2" with
// exit 2.
VerifierOutcome VerifierProcess::Parse(int exit_code, std::string_view output) {
    std::string_view line = output.substr(0, output.find('\n'));
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // fails the next check.
    Json answer = Json::parse(line, nullptr, false);
    if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) {
        return Failed(exit_code == 0 ? "bad_output" : "exit " + std::to_string(exit_code));
    }
    if (!answer["ok"].get<bool>()) {
        if (exit_code != 1) return Failed("exit " + std::to_string(exit_code));
        VerifierOutcome outcome;
        outcome.kind = VerifierOutcome::Kind::kRefused;
        outcome.reason = ErrorCode(answer);
        return outcome;
    }
    // A missing key becomes null and fails the type checks below. A score may be negative, a seed
    // may not, and 12.0 is no integer for either.
    const Json& score = answer.value("score", Json());
    const Json& seed = answer.value("seed", Json());
    const Json& game = answer.value("game", Json());
    if (exit_code != 0 || !score.is_number_integer() || !seed.is_number_unsigned() ||
        !game.is_string()) {
        return Failed(exit_code != 0 ? "exit " + std::to_string(exit_code) : "bad_output");
    }
    VerifierOutcome outcome;
    outcome.kind = VerifierOutcome::Kind::kReplayed;
    outcome.score = score.get<int64_t>();
    outcome.seed = seed.get<uint64_t>();
    outcome.game = game.get<std::string>();
    // The digest and the CPU time are optional: when absent or of another type, they leave the
    // outcome's own defaults and the replay still counts.
    if (answer.contains("digest") && answer["digest"].is_string()) {
        outcome.digest = answer["digest"].get<std::string>().substr(0, 128);
    }
    if (answer.contains("cpu_ms") && answer["cpu_ms"].is_number()) {
        outcome.cpu_ms = answer["cpu_ms"].get<double>();
    }
    return outcome;
}

VerifierOutcome VerifierProcess::Run(const VerifierLimits& limits, std::string_view record,
                                     const std::atomic<bool>* cancel) {
    Pipe input;
    Pipe output;
    if (!input.ok() || !output.ok()) return Failed("no_pipe");
    pid_t child = Spawn(limits, input, output);
    if (child < 0) return Failed("spawn_failed");
    // The server must drop its copies of the child's ends. While it held the output's write end,
    // reading would never reach end of file.
    input.Close(0);
    output.Close(1);
    if (!ApplyLimits(child, limits)) {
        Kill(child);
        ::waitpid(child, nullptr, 0);
        return Failed("limits_failed");
    }
    std::string answer;
    int status = 0;
    std::string gave_up = Exchange(child, limits, record, input, output, answer, status, cancel);
    if (!gave_up.empty()) {
        Kill(child);
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return Failed(gave_up);
    }
    if (WIFSIGNALED(status)) {
        // Both signals of the CPU limit, soft and hard, map to one reason. Another one, such as
        // SIGSEGV, gives "crashed (signal 11)".
        int signal = WTERMSIG(status);
        return Failed(signal == SIGXCPU || signal == SIGKILL
                          ? "cpu_limit"
                          : "crashed (signal " + std::to_string(signal) + ")");
    }
    return Parse(WIFEXITED(status) ? WEXITSTATUS(status) : -1, answer);
}

}  // namespace Velmora::Server
