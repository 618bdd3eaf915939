#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Velmora::Testing {

// A velmora-server process on a free loopback port with its own database.
class ServerProcess {
  public:
    // extraArguments go after the defaults (e.g. {"--house-wait", "1"}).
    explicit ServerProcess(const std::filesystem::path& folder,
                           const std::vector<std::string>& extraArguments = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return !url_.empty(); }
    const std::string& Url() const { return url_; }
    const std::filesystem::path& Database() const { return database_; }
    // The port it listens on (0 before it served).
    int Port() const { return port_; }
    void Stop();
    // Starts it again after Stop on the same port and database, with the same arguments;
    // false when it does not serve.
    bool Restart();

  private:
    void Launch(int port);

    pid_t pid_ = -1;
    std::string url_;
    int port_ = 0;
    std::filesystem::path folder_;
    std::filesystem::path database_;
    std::vector<std::string> extraArguments_;
};

struct ClientRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    // The last stdout line as JSON (null when it is not JSON).
    nlohmann::json ready;
    // What this run added to the data folder's log.
    std::string log;
};

// Runs the headless client to its end (killed after `capSeconds`).
ClientRun RunClient(const std::filesystem::path& dataDir, const std::vector<std::string>& arguments,
                    double capSeconds = 60);
// The windowed client on a virtual X display (xvfb-run).
ClientRun RunWindowedClient(const std::filesystem::path& dataDir,
                            const std::vector<std::string>& arguments, double capSeconds = 60);

// The headless client started in the background, so a test can act while it runs.
class ClientProcess {
  public:
    // Runs `velmora --headless --data-dir DIR` with these arguments.
    ClientProcess(const std::filesystem::path& dataDir, const std::vector<std::string>& arguments);
    // Kills a client still running.
    ~ClientProcess();
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    // What this run added to the data folder's log so far.
    std::string Log() const;
    // Polls the log until it holds `piece`; false when the client ended or `capSeconds` passed.
    bool WaitForLog(const std::string& piece, double capSeconds);
    // Waits for the end (killed after `capSeconds`) and collects the run.
    ClientRun Finish(double capSeconds);
    bool HasEnded() const;

  private:
    std::filesystem::path dataDir_;
    std::uintmax_t logStart_ = 0;
    pid_t pid_ = -1;
    bool finished_ = false;
};

// A fresh folder under the test temporary directory.
std::filesystem::path FreshFolder(const std::string& name);

// The single integer a query returns (-1 on error).
long long QueryInt(const std::filesystem::path& database, const std::string& sql);
// The single number a query returns (NaN on error).
double QueryDouble(const std::filesystem::path& database, const std::string& sql);
// The single text a query returns (empty on error).
std::string QueryText(const std::filesystem::path& database, const std::string& sql);

// Runs a statement that changes the database (as another device's doing would); false on
// error.
bool ExecuteSql(const std::filesystem::path& database, const std::string& sql);

// Non-overlapping occurrences.
int Count(const std::string& text, const std::string& piece);

nlohmann::json ReadJsonFile(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);
std::string ReadText(const std::filesystem::path& file);

}  // namespace Velmora::Testing
