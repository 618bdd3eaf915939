#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_processes.hpp"

namespace Velmora::Testing {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Headers that belong to one hop, not to the request.
bool IsHopHeader(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "host" || name == "content-length" || name == "connection" ||
           name == "accept-encoding" || name.starts_with("remote_") || name.starts_with("local_");
}

// The network between the device and the real server: every request is passed on to the
// server and its answer handed back, until the link goes down at a chosen request. Down, its
// port is closed, which is how a stopped server looks to the device; it comes back on the
// same port. Cutting inside the request itself makes the moment exact, whatever the load.
class BackendLink {
  public:
    enum class Cut {
        BeforeServer,   // the request reaches nobody and gets no answer
        AnswerLost,     // the server acts on it, but its answer never arrives
        FailingAnswer,  // answered 503, as by a server shutting down
    };

    explicit BackendLink(std::string serverUrl) : serverUrl_(std::move(serverUrl)) {
        server_ = MakeServer();
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    }
    ~BackendLink() {
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Goes down at the first request whose path ends with `pathEnd`.
    void GoDownAt(const std::string& pathEnd, Cut cut) {
        std::lock_guard lock(mutex_);
        cutPath_ = pathEnd;
        cut_ = cut;
        armed_ = true;
    }
    bool WaitUntilDown(double capSeconds) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(capSeconds),
                                 [this] { return down_; });
    }
    // Listens again on the same port.
    bool Restore() {
        if (thread_.joinable()) thread_.join();
        server_ = MakeServer();
        if (!server_->bind_to_port("127.0.0.1", port_)) return false;
        {
            std::lock_guard lock(mutex_);
            down_ = false;
        }
        thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
        return true;
    }
    // Requests whose path ends with `pathEnd` that reached the server.
    int Relayed(const std::string& pathEnd) const {
        std::lock_guard lock(mutex_);
        int count = 0;
        for (const std::string& path : relayed_) count += EndsWith(path, pathEnd) ? 1 : 0;
        return count;
    }

  private:
    std::unique_ptr<httplib::Server> MakeServer() {
        auto server = std::make_unique<httplib::Server>();
        server->set_keep_alive_max_count(1);
        server->new_task_queue = [] { return new httplib::ThreadPool(16); };
        auto handle = [this](const httplib::Request& in, httplib::Response& out) {
            Handle(in, out);
        };
        server->Get(".*", handle);
        server->Post(".*", handle);
        server->Put(".*", handle);
        server->Patch(".*", handle);
        server->Delete(".*", handle);
        return server;
    }

    void Handle(const httplib::Request& in, httplib::Response& out) {
        std::optional<Cut> cutHere;
        {
            std::lock_guard lock(mutex_);
            if (armed_ && EndsWith(in.path, cutPath_)) {
                armed_ = false;
                cutHere = cut_;
            }
        }
        if (cutHere == Cut::BeforeServer) {
            GoDown();
            DropConnection(out);
            return;
        }
        if (cutHere == Cut::FailingAnswer) {
            GoDown();
            out.status = 503;
            out.set_content(R"({"state":false,"message":"Service unavailable"})",
                            "application/json");
            return;
        }
        const bool forwarded = Forward(in, out);
        if (cutHere == Cut::AnswerLost) GoDown();
        if (!forwarded || cutHere == Cut::AnswerLost) DropConnection(out);
    }

    bool Forward(const httplib::Request& in, httplib::Response& out) {
        httplib::Client client(serverUrl_);
        client.set_read_timeout(30, 0);
        httplib::Request request;
        request.method = in.method;
        request.path = in.target.empty() ? in.path : in.target;
        request.body = in.body;
        for (const auto& [name, value] : in.headers) {
            if (!IsHopHeader(name)) request.headers.emplace(name, value);
        }
        auto result = client.send(request);
        if (!result) return false;
        {
            std::lock_guard lock(mutex_);
            relayed_.push_back(in.path);
        }
        out.status = result->status;
        out.set_content(result->body, result->get_header_value("Content-Type").c_str());
        return true;
    }

    // Closes the listening port; requests already in progress still finish.
    void GoDown() {
        server_->stop();
        std::lock_guard lock(mutex_);
        down_ = true;
        changed_.notify_all();
    }

    // The connection closes before the answer is complete.
    static void DropConnection(httplib::Response& out) {
        out.body.clear();
        out.set_content_provider(1, "application/json",
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
    }

    std::string serverUrl_;
    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string cutPath_;
    Cut cut_ = Cut::BeforeServer;
    bool armed_ = false;
    bool down_ = false;
    std::vector<std::string> relayed_;
};

constexpr const char* kSavePath = "/matches/save";
constexpr const char* kSavedHumans =
    "SELECT COUNT(*) FROM match_players WHERE is_house = 0 AND saved_at IS NOT NULL";
constexpr double kStepSeconds = 120;

// Where the log says a save was answered 200 for the last time (npos when never).
std::size_t LastAnsweredSave(const std::string& log) {
    std::size_t found = std::string::npos;
    for (auto at = log.find("200 /"); at != std::string::npos; at = log.find("200 /", at + 1)) {
        const auto end = log.find('\n', at);
        if (log.substr(at, end - at).find(kSavePath) != std::string::npos) found = at;
    }
    return found;
}

// A fresh player's first match-3 match against a real server reached through a link the test
// can cut, with the server stopped and started again (same port, same database) around the
// save.
class ConnectivityE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = FreshFolder(name);
        server_ = std::make_unique<ServerProcess>(folder_ / "server",
                                                  std::vector<std::string>{"--house-wait", "1"});
        ASSERT_TRUE(server_->Started());
        link_ = std::make_unique<BackendLink>(server_->Url());
    }

    std::unique_ptr<ClientProcess> StartClient() {
        return std::make_unique<ClientProcess>(
            folder_ / "client",
            std::vector<std::string>{"--autoplay", "match3", "--timeout", "150", "--server",
                                     link_->Url(), "--geocoder", link_->Url() + "/reverse",
                                     "--location", "48.85,2.35"});
    }

    // The server and the link come back where the client knows them.
    void BringBackTheServer() {
        ASSERT_TRUE(server_->Restart()) << ReadText(folder_ / "server" / "server.err");
        ASSERT_TRUE(link_->Restore());
    }

    std::string Human(const std::string& column, long long matchId) const {
        return "SELECT " + column +
               " FROM match_players WHERE is_house = 0 AND match_id = " + std::to_string(matchId);
    }

    // The database holds the printed match once, finished, and the experience of one save.
    void ExpectSavedOnce(const ClientRun& run) {
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(Count(run.out, "\n"), 1) << run.out;
        ASSERT_TRUE(run.ready.is_object()) << run.out;
        const long long matchId = run.ready["match_id"].get<long long>();
        const auto& db = server_->Database();
        EXPECT_EQ(QueryText(db, Human("state", matchId)), "finished");
        EXPECT_EQ(QueryInt(db, Human("score", matchId)), run.ready["score"].get<long long>());
        EXPECT_NEAR(QueryDouble(db, Human("duration", matchId)),
                    run.ready["duration"].get<double>(), 1e-3);
        EXPECT_EQ(QueryInt(db, Human("save_seq", matchId)), 1);
        EXPECT_EQ(QueryInt(db, kSavedHumans), 1);
        // Experience added twice would leave the player past what the first answer said.
        const std::string player = Human("player_id", matchId);
        const std::string reply = Human("save_reply", matchId);
        EXPECT_EQ(QueryInt(db, "SELECT xp FROM players WHERE id = (" + player + ")"),
                  QueryInt(db, "SELECT json_extract((" + reply + "), '$.accumulated_xp')"));
        EXPECT_EQ(QueryInt(db, "SELECT level FROM players WHERE id = (" + player + ")"),
                  QueryInt(db, "SELECT json_extract((" + reply + "), '$.new_level')"));
    }

    // Once the save was answered the leaderboard opened, and the connectivity popup did not
    // come back.
    static void ExpectLeaderboardAfterTheSave(const std::string& log) {
        const auto saved = LastAnsweredSave(log);
        ASSERT_NE(saved, std::string::npos) << log;
        const std::string after = log.substr(saved);
        EXPECT_EQ(after.find("popup ConnectivityIssuePopup"), std::string::npos) << after;
        EXPECT_NE(after.find("popup LeaderboardPopup"), std::string::npos) << after;
    }

    std::filesystem::path folder_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<BackendLink> link_;
};

// The save fails and the server is gone: asking for the leaderboard offers the retry, which
// saves the match once the server is back, and the leaderboard follows.
TEST_F(ConnectivityE2E, FailedSaveIsRetriedFromTheConnectivityPopupOnceTheServerIsBack) {
    link_->GoDownAt(kSavePath, BackendLink::Cut::FailingAnswer);
    auto client = StartClient();
    ASSERT_TRUE(link_->WaitUntilDown(kStepSeconds)) << client->Log();
    server_->Stop();

    ASSERT_TRUE(client->WaitForLog("popup ConnectivityIssuePopup", kStepSeconds)) << client->Log();
    EXPECT_NE(client->Log().find("stays pending"), std::string::npos) << client->Log();
    EXPECT_EQ(QueryInt(server_->Database(), kSavedHumans), 0);
    BringBackTheServer();
    ClientRun run = client->Finish(kStepSeconds);
    ExpectSavedOnce(run);
    ExpectLeaderboardAfterTheSave(run.log);
}

struct ServerDownCase {
    const char* name;
    BackendLink::Cut cut;
    int savedWhileDown;
    int savesReachingTheServer;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const ServerDownCase& c, std::ostream* out) {
    *out << c.name;
}

class ServerDownDuringTheSave : public ConnectivityE2E,
                                public ::testing::WithParamInterface<ServerDownCase> {};

// The server stops as the save is sent: the save waits for the server instead of failing,
// goes through once it is back, and is kept once even when the server had already taken it.
TEST_P(ServerDownDuringTheSave, SavesOnceTheServerIsBack) {
    link_->GoDownAt(kSavePath, GetParam().cut);
    auto client = StartClient();
    ASSERT_TRUE(link_->WaitUntilDown(kStepSeconds)) << client->Log();
    server_->Stop();
    EXPECT_EQ(QueryInt(server_->Database(), kSavedHumans), GetParam().savedWhileDown);

    ASSERT_TRUE(client->WaitForLog("Trying to reconnect", kStepSeconds)) << client->Log();
    BringBackTheServer();
    ClientRun run = client->Finish(kStepSeconds);
    ExpectSavedOnce(run);
    EXPECT_EQ(link_->Relayed(kSavePath), GetParam().savesReachingTheServer);
    EXPECT_EQ(Count(run.log, "popup ConnectivityIssuePopup"), 0) << run.log;
    ExpectLeaderboardAfterTheSave(run.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, ServerDownDuringTheSave,
    ::testing::Values(ServerDownCase{"BeforeTheServer", BackendLink::Cut::BeforeServer, 0, 1},
                      ServerDownCase{"AnswerLost", BackendLink::Cut::AnswerLost, 1, 2}),
    [](const ::testing::TestParamInfo<ServerDownCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Velmora::Testing
