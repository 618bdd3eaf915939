#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/http/velmora_server.hpp"
#include "server/store/store.hpp"
#include "server/support/clock.hpp"
#include "tests/server/test_database.hpp"

namespace Velmora::Server::Testing {

using Json = nlohmann::json;

struct HttpReply {
    int status = 0;
    Json body;
    std::string raw;
};

struct GuestLogin {
    int64_t id = 0;
    std::string token;
    std::string device;
};

struct AccountLogin {
    int64_t id = 0;
    std::string access_token;
    std::string refresh_token;
    std::string device;
    std::string email;
    std::string password;
};

// A real server on a free loopback port, with a real database (a SQLite file in a fresh
// folder, or a fresh PostgreSQL database: TestDatabase) and a clock the test moves. The sweep
// thread is off: reads and SweepNow() bring matches up to date.
class ServerHarness {
  public:
    explicit ServerHarness(int64_t house_wait_seconds = 20, std::string webhook_key = "");
    // The defaults above, then `adjust` (e.g. the sandbox checkout for tests that buy).
    explicit ServerHarness(const std::function<void(ServerOptions&)>& adjust);
    ~ServerHarness();

    // Starts one more server on the same database; requests then go to each in turn.
    void AddInstance();
    // Stops the server (as a crash would, between two requests) and starts it again on the
    // same database with `adjust` applied to its options.
    void Restart(const std::function<void(ServerOptions&)>& adjust = {});
    // An input record's head (magic, versions, game, seed) and `body`, in base64: the test
    // verifier obeys the body.
    static std::string RecordBase64(const std::string& game, uint64_t seed,
                                    const std::string& body);

    HttpReply Call(const std::string& method, const std::string& path, const Json& body = nullptr,
                   const httplib::Headers& headers = {});
    // Adds the two keys every client body carries.
    static Json ClientBody(Json body, const std::string& device);

    GuestLogin NewGuest(const std::string& device = "");
    HttpReply AsGuest(const GuestLogin& guest, const std::string& method, const std::string& path,
                      Json body = Json::object(), httplib::Headers extra = {});
    HttpReply AsAccount(const AccountLogin& account, const std::string& method,
                        const std::string& path, Json body = Json::object(),
                        httplib::Headers extra = {});
    // Mail code for the last message sent to this address (from the outbox file).
    std::string LastCode(const std::string& email) const;
    // Converts a new guest into an account through the mailed code.
    AccountLogin NewAccount(const std::string& username);

    // Balance columns straight from the database.
    int64_t Cents(int64_t player_id, const std::string& column);
    int64_t QueryInt(const std::string& sql, const Params& params = {});
    std::string QueryText(const std::string& sql, const Params& params = {});

    ManualClock& clock() { return *clock_; }
    VelmoraServer& server() { return *server_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The SQLite file (tests that read it skip on PostgreSQL).
    std::filesystem::path database() const { return folder_ / "server.db"; }
    // The --db value of the harness's servers, on either store.
    const std::string& database_address() const { return store_database_->Address(); }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<TestDatabase> store_database_;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<VelmoraServer> server_;
    ServerOptions options_;
    std::vector<std::unique_ptr<VelmoraServer>> instances_;
    std::atomic<size_t> next_instance_{0};
    int devices_ = 0;
};

}  // namespace Velmora::Server::Testing
