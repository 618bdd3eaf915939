/*
 * Starts the game client against a local server process and judges each start-up from the outside:
 * by exit code, ready line, log, the preferences the client leaves on disk and the rows in the
 * server's database. The fixture gives each test its own folder and server, and running the client
 * twice on one data folder stands for a second launch. Where a test needs the backend to fail, a
 * proxy is put between the two and a rule answers chosen requests, while the rest reach the
 * server.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <string>

#include "tests/e2e/e2e_processes.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora::Testing {
namespace {

// Paris: an allowed country, any region.
const std::vector<std::string> kReadyRun{"--quit-when-ready", "--timeout", "40", "--location",
                                         "48.85,2.35"};

// The reverse geocoder stays the real server's, also when the backend is reached through a proxy.
std::vector<std::string> ReadyRunAgainst(const std::string& url,
                                         const std::string& geocoderServer = {}) {
    auto arguments = kReadyRun;
    arguments.insert(arguments.end(),
                     {"--server", url, "--geocoder",
                      (geocoderServer.empty() ? url : geocoderServer) + "/reverse"});
    return arguments;
}

// Counts rows straight from the server's database, so a guest made twice shows even when the
// client's log does not tell. House players share the table and are filtered out.
long long HumanGuests(const ServerProcess& server) {
    return QueryInt(server.Database(),
                    "SELECT COUNT(*) FROM players WHERE is_guest = 1 AND is_house = 0");
}

// Builds the client's log line for a request, colour tags included. The closing tag right after
// the path makes the match exact: a count for /guests does not take in /guests/7/startup.
std::string LoggedRequest(const std::string& method, const std::string& url,
                          const std::string& path) {
    return "<color=cyan>" + method + " " + url + path + "</color>";
}

int PreferenceInt(const std::filesystem::path& dataDir, const std::string& key) {
    auto prefs = ReadJsonFile(dataDir / "preferences.json");
    // On a non-const json, [] adds a null for a key that is not there, so a missing entry falls
    // through to -1, as does one stored as a float. That keeps absent apart from a stored 0.
    auto entry = prefs["values"][key];
    return entry.is_object() && entry.contains("int") ? entry["int"].get<int>() : -1;
}

void WritePreferences(const std::filesystem::path& dataDir, const nlohmann::json& values) {
    WriteText(dataDir / "preferences.json",
              nlohmann::json{{"version", 1}, {"values", values}}.dump());
}

// Forwards every request to the real server, unless the test's rule answers first.
class Proxy {
  public:
    using Rule = std::function<std::optional<ScriptedReply>(const ReceivedRequest&)>;

    explicit Proxy(const std::string& target) : client_(target) {
        client_.set_read_timeout(10, 0);
        server_.Fallback([this](const ReceivedRequest& request) { return Forward(request); });
    }
    std::string Url() const { return server_.BaseUrl(); }
    void SetRule(Rule rule) {
        std::lock_guard lock(mutex_);
        rule_ = std::move(rule);
    }

  private:
    ScriptedReply Forward(const ReceivedRequest& request) {
        {
            // The rule is called with the lock held, so it must not call SetRule: the mutex is not
            // recursive. The block ends the lock before the slow call to the real server.
            std::lock_guard lock(mutex_);
            if (rule_) {
                if (auto reply = rule_(request)) return *reply;
            }
        }
        httplib::Headers headers;
        // Only these headers go on; one that the backend starts to need has to be added here, or
        // requests through the proxy will lack it.
        for (const char* name : {"access_token", "guest_token", "idempotency-key"}) {
            if (request.HasHeader(name)) headers.emplace(name, request.Header(name));
        }
        auto send = [&]() {
            if (request.method == "GET") return client_.Get(request.path, headers);
            if (request.method == "POST")
                return client_.Post(request.path, headers, request.body, "application/json");
            if (request.method == "PUT")
                return client_.Put(request.path, headers, request.body, "application/json");
            return client_.Delete(request.path, headers, request.body, "application/json");
        };
        httplib::Result result = send();
        ScriptedReply reply;
        // Without an answer from the real server there is no status to pass on, so the caller's
        // connection is dropped and the client sees a network failure, not an invented reply.
        if (!result) {
            reply.dropConnection = true;
            return reply;
        }
        reply.status = result->status;
        reply.body = result->body;
        return reply;
    }

    httplib::Client client_;
    FaultServer server_;
    std::mutex mutex_;
    Rule rule_;
};

class StartupEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        server_ = std::make_unique<ServerProcess>(folder_ / "server");
        ASSERT_TRUE(server_->Started()) << ReadText(folder_ / "server" / "server.err");
        client_ = folder_ / "client";
    }
    std::filesystem::path folder_;
    std::filesystem::path client_;
    std::unique_ptr<ServerProcess> server_;
};

// The same client folder is used twice: the guest id saved by the first run has to carry over, so
// the second run sends no POST to /guests and the database still holds one guest.
TEST_F(StartupEndToEnd, FirstLaunchCreatesOneGuestAndTheSecondReusesIt) {
    ClientRun first = RunClient(client_, ReadyRunAgainst(server_->Url()));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(first.ready.is_object()) << first.out;
    const int guestId = first.ready["account_id"].get<int>();
    EXPECT_TRUE(first.ready["is_guest"].get<bool>());
    EXPECT_EQ(HumanGuests(*server_), 1);
    EXPECT_EQ(Count(first.log, LoggedRequest("POST", server_->Url(), "/guests")), 1);
    EXPECT_EQ(PreferenceInt(client_, "GuestID"), guestId);
    EXPECT_EQ(Count(first.log, LoggedRequest("GET", server_->Url(),
                                             "/guests/" + std::to_string(guestId) + "/startup")),
              1);
    EXPECT_EQ(Count(first.log, "Menu tutorial started"), 1);
    // stdout carries the ready line only.
    EXPECT_EQ(Count(first.out, "\n"), 1) << first.out;

    ClientRun second = RunClient(client_, ReadyRunAgainst(server_->Url()));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.ready["account_id"].get<int>(), guestId);
    EXPECT_EQ(Count(second.log, LoggedRequest("POST", server_->Url(), "/guests")), 0);
    EXPECT_EQ(HumanGuests(*server_), 1);
    EXPECT_LT(second.ready["requests"].get<int>(), first.ready["requests"].get<int>());

    std::cout << "[figures] first launch: " << first.ready.dump()
              << "\n[figures] second launch: " << second.ready.dump() << std::endl;
    RecordProperty("first_ready_ms", std::to_string(first.ready["ready_ms"].get<long long>()));
    RecordProperty("first_requests", std::to_string(first.ready["requests"].get<int>()));
    RecordProperty("second_ready_ms", std::to_string(second.ready["ready_ms"].get<long long>()));
    RecordProperty("second_requests", std::to_string(second.ready["requests"].get<int>()));
}

TEST_F(StartupEndToEnd, StartingReportsAppOpenThenSessionStartOnce) {
    ClientRun run = RunClient(client_, ReadyRunAgainst(server_->Url()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> tokens;
    std::istringstream lines(ReadText(client_ / "attribution.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        tokens.push_back(nlohmann::json::parse(line)["token"].get<std::string>());
    }
    auto tokensFile = ReadJsonFile(std::filesystem::path(VELMORA_SOURCE_DIR) /
                                   "content/analytics/AttributionEventName.json");
    // The lists are compared whole, so a repeated, extra or swapped event fails. The third token
    // is there because the run quits once ready, which ends its session.
    const std::vector<std::string> expected{
        tokensFile["AppOpenEvent"], tokensFile["SessionStartEvent"], tokensFile["SessionEndEvent"]};
    EXPECT_EQ(tokens, expected);
}

TEST_F(StartupEndToEnd, AnInterruptedMatchIsSavedOnceBeforeReady) {
    ASSERT_EQ(RunClient(client_, ReadyRunAgainst(server_->Url())).exitCode, 0);
    const int guestId = PreferenceInt(client_, "GuestID");
    auto prefs = ReadJsonFile(client_ / "preferences.json")["values"];
    // The double braces make an object, {"int": 1}: the outer key is the preference and the inner
    // one its type. The four entries together describe a match cut off during play.
    prefs["LastMatchOngoing"] = {{"int", 1}};
    prefs["LastMatchID"] = {{"int", 4242}};
    prefs["LastScoreSaved"] = {{"int", 1200}};
    prefs["LastMatchDuration"] = {{"float", 95.5}};
    WritePreferences(client_, prefs);

    ClientRun run = RunClient(client_, ReadyRunAgainst(server_->Url()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string save = LoggedRequest("POST", server_->Url(),
                                           "/guests/" + std::to_string(guestId) + "/matches/save");
    EXPECT_EQ(Count(run.log, save), 1);
    EXPECT_LT(run.log.find(save), run.log.find("Session ready"));
    // The backend answered (the match is unknown to it), so the recovery is over.
    EXPECT_EQ(PreferenceInt(client_, "LastMatchOngoing"), 0);
}

TEST_F(StartupEndToEnd, AGuestTheBackendDoesNotKnowIsReplacedWhateverTheLetterCase) {
    for (const std::string message : {"guest not found", "Guest Not Found", "GUEST NOT FOUND"}) {
        SCOPED_TRACE(message);
        Proxy proxy(server_->Url());
        proxy.SetRule([message](const ReceivedRequest& request) -> std::optional<ScriptedReply> {
            // Only the start-up request of the stale guest is refused; the POST that creates its
            // replacement, and all that follows, reach the real server.
            if (request.path != "/guests/12345/startup") return std::nullopt;
            ScriptedReply reply;
            reply.status = 404;
            reply.body = nlohmann::json{{"message", message}, {"state", false}}.dump();
            return reply;
        });
        // Counting capital N gives each spelling its own folder: 0 for the first, 1 for the
        // second, 2 for the third (one in NOT, one in FOUND). A shared folder would carry the
        // replaced guest into the next round.
        auto dataDir = folder_ / ("stale-" + std::to_string(Count(message, "N")));
        WritePreferences(dataDir, {{"GuestID", {{"int", 12345}}}});
        WriteText(dataDir / "secrets.json",
                  R"({"Guest_token_key":{"alias":"Guest_token","value":"stale"}})");
        ClientRun run = RunClient(dataDir, ReadyRunAgainst(proxy.Url(), server_->Url()));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.ready["account_id"].get<int>(), 12345);
        EXPECT_EQ(PreferenceInt(dataDir, "GuestID"), run.ready["account_id"].get<int>());
        // A new guest is asked for (the backend may hand this device its guest again).
        EXPECT_EQ(Count(run.log, LoggedRequest("POST", proxy.Url(), "/guests")), 1);
    }
}

TEST_F(StartupEndToEnd, LostConnectionShowsThePopupAndItsRetryCompletesOnceTheServerIsBack) {
    ASSERT_EQ(RunClient(client_, ReadyRunAgainst(server_->Url())).exitCode, 0);
    Proxy proxy(server_->Url());
    // The backend is gone for both attempts of the first start-up request, then back.
    auto dropped = std::make_shared<std::atomic<int>>(0);
    proxy.SetRule([dropped](const ReceivedRequest& request) -> std::optional<ScriptedReply> {
        // With the counter at 0 and then 1 the start-up request is dropped; at 2 it is let
        // through, which is the popup's retry. Requests for other paths pass at all times.
        if (request.path.find("/startup") == std::string::npos || dropped->load() >= 2)
            return std::nullopt;
        ++*dropped;
        ScriptedReply reply;
        reply.dropConnection = true;
        return reply;
    });
    ClientRun run = RunClient(client_, ReadyRunAgainst(proxy.Url(), server_->Url()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dropped->load(), 2);
    // Two drops but one popup: the client's own second attempt stays silent, and the player is
    // told only when both have failed.
    EXPECT_EQ(Count(run.log, "Lost connection to the server. Please retry."), 1);
    EXPECT_EQ(run.ready["account_id"].get<int>(), PreferenceInt(client_, "GuestID"));
}

TEST_F(StartupEndToEnd, AStartUpThatNeverSucceedsExitsThreeWithTheLastPopup) {
    // Berlin: outside the allowed countries.
    ClientRun run = RunClient(client_, {"--quit-when-ready", "--timeout", "3", "--location",
                                        "52.52,13.40", "--server", server_->Url()});
    // Exit code 3 is the time-out: the run keeps waiting until its 3 seconds are up, and the short
    // limit keeps the test quick.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("Not a in valid country, please retry"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    // The country check comes before the guest is created, so a refused player leaves no row
    // behind.
    EXPECT_EQ(HumanGuests(*server_), 0);
}

TEST_F(StartupEndToEnd, AWindowedRunShowsTheMenuOnceReady) {
    if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "no xvfb-run";
    const auto picture = folder_ / "menu.png";
    auto arguments = ReadyRunAgainst(server_->Url());
    arguments.insert(arguments.end(), {"--screenshot", picture.string()});
    ClientRun run = RunWindowedClient(client_, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(run.ready.is_object()) << run.out;
    const std::string png = ReadText(picture);
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 spell PNG. The size is checked
    // first because substr throws when its start lies past the end.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // A menu with four buttons and a bar, not a blank or covered screen.
    EXPECT_GT(png.size(), 10000u);
}

// Headless draws no frame until the picture is due, then that one in memory.
TEST_F(StartupEndToEnd, AHeadlessRunDrawsItsPictureOnceReady) {
    const auto picture = folder_ / "menu.png";
    auto arguments = ReadyRunAgainst(server_->Url());
    arguments.insert(arguments.end(), {"--screenshot", picture.string()});
    ClientRun run = RunClient(client_, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(run.ready.is_object()) << run.out;
    const std::string png = ReadText(picture);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_GT(png.size(), 10000u) << "a menu, not a blank frame";
}

}  // namespace
}  // namespace Velmora::Testing
