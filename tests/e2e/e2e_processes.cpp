/*
 * Starts the server and client programs as child processes for the end-to-end tests, and reads
 * back what they leave behind. A server is launched with its stdout on a pipe, and the launch
 * waits there for the address line that yields the url and port. A client writes its stdout and
 * stderr to files in its data folder. Its log size is noted before the start, so that only this
 * run's part of the log is collected afterwards. The remaining helpers read rows from the SQLite
 * database and read or write small files, mostly turning failure into a plain value such as -1 or
 * an empty string.
 */
#include "tests/e2e/e2e_processes.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace Velmora::Testing {
namespace {

// The pointers lead into the strings of `arguments`, so that vector must stay alive and unchanged
// until execv. The closing null is how execv finds the end of the list.
std::vector<char*> Argv(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

// Polls every 10 ms on the steady clock, so a change of the wall clock cannot stretch the cap. At
// the deadline the child is killed and reaped, and `status` then reports a signal instead of an
// exit code. True means the child ended by itself.
bool WaitWithCap(pid_t pid, double capSeconds, int& status) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(capSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

}  // namespace

// An unset or empty TMPDIR falls back to /tmp. The process id keeps test programs running side by
// side apart: process 4242 asking for "A" gets /tmp/velmora-e2e-4242-A. Whatever an earlier
// process with the same id left there is removed first.
std::filesystem::path FreshFolder(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                                   ("velmora-e2e-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Port 0 leaves the choice of a port to the launched server. A failed launch does not throw, so
// callers check Started() before using the url.
ServerProcess::ServerProcess(const std::filesystem::path& folder,
                             const std::vector<std::string>& extraArguments)
    : folder_(folder), database_(folder / "server.db"), extraArguments_(extraArguments) {
    std::filesystem::create_directories(folder);
    Launch(0);
}

void ServerProcess::Launch(int port) {
    // Started() only looks at the url, so an old one must not survive a launch that fails.
    url_.clear();
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> arguments{VELMORA_SERVER_BINARY,
                                       "--port",
                                       std::to_string(port),
                                       "--db",
                                       database_.string(),
                                       "--catalogue",
                                       std::string(VELMORA_SOURCE_DIR) + "/content/catalogue",
                                       "--fast-passwords",
                                       "--guests-per-address",
                                       "1000000"};
    // Headless clients play on a virtual clock, far faster than the wall clock their saves
    // are checked against.
    arguments.insert(arguments.end(), {"--save-allowance", "3600"});
    // Which coin saves the server samples is random; a run re-plays only what it asks for
    // (money matches are re-played whatever the share).
    arguments.insert(arguments.end(), {"--verify-sample", "0"});
    arguments.insert(arguments.end(), extraArguments_.begin(), extraArguments_.end());
    pid_ = fork();
    if (pid_ == 0) {
        // The pipe becomes the child's stdout, which is where the parent looks for the address
        // line.
        dup2(out[1], STDOUT_FILENO);
        // Appending keeps the messages from before a Restart in the same file.
        int err = open((folder_ / "server.err").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (err >= 0) dup2(err, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        auto argv = Argv(arguments);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which must not run twice. The parent then sees the pipe close and
        // the url stays empty.
        _exit(127);
    }
    // The parent's copy of the write end has to go, or the read loop below would never see end of
    // file when the server dies before printing its address.
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[512];
    // The server prints its address once it serves; stdout stays open for later lines.
    while (stream && std::fgets(line, sizeof line, stream)) {
        std::string text(line);
        const std::string prefix = "listening on ";
        if (text.rfind(prefix, 0) == 0) {
            url_ = text.substr(prefix.size());
            while (!url_.empty() && (url_.back() == '\n' || url_.back() == '\r')) url_.pop_back();
            break;
        }
    }
    const auto colon = url_.rfind(':');
    // A url ending in ":8123" gives port 8123. Without an address line there is no colon, and the
    // port keeps its former value.
    if (colon != std::string::npos) port_ = std::atoi(url_.c_str() + colon + 1);
    // Keep reading the pipe in the background so the server never blocks on a full pipe.
    std::thread([stream] {
        // The thread holds only its copy of the stream pointer and nothing of the ServerProcess,
        // so it may outlive the object. It ends when the server's stdout closes.
        char rest[512];
        while (stream && std::fgets(rest, sizeof rest, stream)) {
        }
        if (stream) std::fclose(stream);
    }).detach();
}

bool ServerProcess::Restart() {
    // Stop must come first, since it resets the pid. A server that never served has no port to
    // return to.
    if (pid_ > 0 || port_ == 0) return false;
    // Launch clears and refills the url, so the old one is copied for the comparison: clients
    // still running know only that address.
    const std::string before = url_;
    Launch(port_);
    return Started() && url_ == before;
}

ServerProcess::~ServerProcess() {
    Stop();
}

// Asks with SIGTERM and allows 10 seconds for an orderly end. Resetting the pid makes a second
// call, or the destructor after it, do nothing. The url, port and database path stay, so Restart
// can use them and Started() remains true after a stop.
void ServerProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    if (!WaitWithCap(pid_, 10, status)) kill(pid_, SIGKILL);
    pid_ = -1;
}

namespace {
ClientRun Run(const std::filesystem::path& dataDir, std::vector<std::string> arguments,
              double capSeconds);

// A log that does not exist yet counts as size 0, so a first run gets the whole file.
std::uintmax_t LogSize(const std::filesystem::path& dataDir) {
    std::error_code ignored;
    auto size = std::filesystem::file_size(dataDir / "velmora.log", ignored);
    return ignored ? 0 : size;
}

std::string LogSince(const std::filesystem::path& dataDir, std::uintmax_t start) {
    std::string log = ReadText(dataDir / "velmora.log");
    // The size check also guards substr, which throws when the start lies past the end.
    return log.size() > start ? log.substr(start) : std::string();
}

// The client's outputs in the data folder, read once it ended with `status`.
ClientRun Collected(const std::filesystem::path& dataDir, std::uintmax_t logStart, int status) {
    ClientRun run;
    // A client killed by a signal, including at the cap, gets -1, which no real exit code can be.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(dataDir / "client.out");
    run.err = ReadText(dataDir / "client.err");
    run.log = LogSince(dataDir, logStart);
    // The search starts before the final newline, so that it finds the one ahead of the last line.
    // For "a\n{}\n", size 5, it starts at 3, finds 1 and leaves "{}\n". With a single line nothing
    // is found and the whole output is used.
    auto lastLine = run.out.find_last_of('\n', run.out.size() > 1 ? run.out.size() - 2 : 0);
    std::string line = lastLine == std::string::npos ? run.out : run.out.substr(lastLine + 1);
    // With exceptions off, text that is not JSON comes back as a discarded value, which the next
    // line turns into null.
    run.ready = nlohmann::json::parse(line, nullptr, false);
    if (run.ready.is_discarded()) run.ready = nullptr;
    return run;
}

// Starts the program with stdout and stderr in the data folder.
pid_t Spawn(const std::filesystem::path& dataDir, std::vector<std::string> arguments) {
    // The folder must exist before the fork, because the child opens its output files in it.
    std::filesystem::create_directories(dataDir);
    const auto outFile = dataDir / "client.out";
    const auto errFile = dataDir / "client.err";
    pid_t pid = fork();
    if (pid == 0) {
        // Both files are emptied at each start, so they hold one run only, while the log carries
        // over between runs.
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        auto argv = Argv(arguments);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}
}  // namespace

ClientProcess::ClientProcess(const std::filesystem::path& dataDir,
                             const std::vector<std::string>& extra)
    : dataDir_(dataDir) {
    std::vector<std::string> arguments{VELMORA_CLIENT_BINARY, "--headless", "--data-dir",
                                       dataDir.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    // Measured before the start, or the client's first lines could be missed.
    logStart_ = LogSize(dataDir);
    pid_ = Spawn(dataDir, std::move(arguments));
}

ClientProcess::~ClientProcess() {
    // After Finish the pid has been reaped and may belong to another process, so it must not be
    // signalled.
    if (finished_ || pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string ClientProcess::Log() const {
    return LogSince(dataDir_, logStart_);
}

bool ClientProcess::WaitForLog(const std::string& piece, double capSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(capSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Log().find(piece) != std::string::npos) return true;
        // The client may have written the piece between the search above and its end, so the log
        // is read once more.
        if (HasEnded()) return Log().find(piece) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool ClientProcess::HasEnded() const {
    if (finished_ || pid_ <= 0) return true;
    // Looks without reaping, so Finish still collects the status.
    siginfo_t info{};
    // With WNOHANG the call also succeeds for a client still running, but leaves si_pid at 0; that
    // is what tells the two apart.
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return true;
    return info.si_pid != 0;
}

ClientRun ClientProcess::Finish(double capSeconds) {
    int status = 0;
    if (!finished_ && pid_ > 0) WaitWithCap(pid_, capSeconds, status);
    // Marks the pid as reaped, so HasEnded and the destructor leave it alone.
    finished_ = true;
    return Collected(dataDir_, logStart_, status);
}

ClientRun RunClient(const std::filesystem::path& dataDir, const std::vector<std::string>& extra,
                    double capSeconds) {
    std::vector<std::string> arguments{VELMORA_CLIENT_BINARY, "--headless", "--data-dir",
                                       dataDir.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Run(dataDir, std::move(arguments), capSeconds);
}

ClientRun RunWindowedClient(const std::filesystem::path& dataDir,
                            const std::vector<std::string>& extra, double capSeconds) {
    // The -a option has xvfb-run pick a free display number, so runs side by side do not collide.
    std::vector<std::string> arguments{"/usr/bin/xvfb-run", "-a", VELMORA_CLIENT_BINARY,
                                       "--data-dir", dataDir.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Run(dataDir, std::move(arguments), capSeconds);
}

namespace {
ClientRun Run(const std::filesystem::path& dataDir, std::vector<std::string> arguments,
              double capSeconds) {
    const auto logStart = LogSize(dataDir);
    pid_t pid = Spawn(dataDir, std::move(arguments));
    int status = 0;
    // The result can be ignored: a client killed at the cap shows up as exit code -1.
    WaitWithCap(pid, capSeconds, status);
    return Collected(dataDir, logStart, status);
}
}  // namespace

namespace {

// Runs `sql` and hands its first row to `read`; false when there is none.
template <class Read>
bool QueryRow(const std::filesystem::path& database, const std::string& sql, Read read) {
    sqlite3* db = nullptr;
    bool found = false;
    // Opening read-only never creates a missing database; the query then simply finds no row.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // `read` must copy what it needs, because text pointers die with the statement.
            read(statement);
            found = true;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return found;
}

}  // namespace

// A row holding SQL NULL reads as 0; -1 means there was no row.
long long QueryInt(const std::filesystem::path& database, const std::string& sql) {
    long long value = -1;
    QueryRow(database, sql, [&](sqlite3_stmt* row) { value = sqlite3_column_int64(row, 0); });
    return value;
}

bool ExecuteSql(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    // A lock held by a running server is waited for up to 5 seconds.
    bool done = sqlite3_open(database.c_str(), &db) == SQLITE_OK &&
                sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

double QueryDouble(const std::filesystem::path& database, const std::string& sql) {
    double value = std::nan("");
    QueryRow(database, sql, [&](sqlite3_stmt* row) { value = sqlite3_column_double(row, 0); });
    return value;
}

std::string QueryText(const std::filesystem::path& database, const std::string& sql) {
    std::string value;
    QueryRow(database, sql, [&](sqlite3_stmt* row) {
        const unsigned char* text = sqlite3_column_text(row, 0);
        // The pointer is null for SQL NULL, which therefore reads as empty text.
        if (text) value = reinterpret_cast<const char*>(text);
    });
    return value;
}

// `piece` must not be empty, or the search would never advance. "aa" in "aaaa" counts 2.
int Count(const std::string& text, const std::string& piece) {
    int count = 0;
    for (auto at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// A missing file reads as empty text, so it gives null just as broken JSON does.
nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    auto json = nlohmann::json::parse(ReadText(file), nullptr, false);
    return json.is_discarded() ? nlohmann::json() : json;
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Velmora::Testing
