/*
 * Runs one or more servers on loopback ports over one database and turns the steps of a test into
 * HTTP requests. The constructor settles the options and starts the first server; Call picks a
 * server and unpacks its answer, and the guest and account helpers add a token and client fields
 * before going through Call. NewAccount chains these helpers and takes the mailed code from the
 * outbox file. The query helpers skip HTTP and read the first server's store. All the servers
 * share the clock and the saved options.
 */
#include "tests/server/server_harness.hpp"

#include <cstdlib>
#include <fstream>
#include <random>

#include "server/domain/input_record.hpp"
#include "server/support/log.hpp"

namespace Velmora::Server::Testing {
namespace {

// Two random draws in the name keep test processes that run side by side out of each other's
// folders.
std::filesystem::path FreshFolder() {
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() /
                  ("velmora-server-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

// The lambda may hold references to the parameters because the other constructor calls it once,
// before returning, and does not keep it.
ServerHarness::ServerHarness(int64_t house_wait_seconds, std::string webhook_key)
    : ServerHarness([&](ServerOptions& options) {
          options.payment_webhook_key = std::move(webhook_key);
          options.settings.house_wait_seconds = house_wait_seconds;
      }) {}

// Members are initialised in the order of their declaration, so folder_ exists before the
// TestDatabase that is built on it.
ServerHarness::ServerHarness(const std::function<void(ServerOptions&)>& adjust)
    : folder_(FreshFolder()),
      store_database_(std::make_unique<TestDatabase>(folder_)),
      clock_(std::make_shared<ManualClock>(1767225600)) {  // 2026-01-01
    Log::SetEnabled(std::getenv("VELMORA_TEST_LOG") != nullptr);
    ServerOptions options;
    // Port 0 lets the system choose a free port, which Call reads back through port().
    options.port = 0;
    options.database = store_database_->Address();
    options.key_file = folder_ / "server.db.key";
    options.outbox = folder_ / "outbox.jsonl";
    options.sweep_seconds = 0;
    options.threads = 8;
    // Tests create many accounts, so password hashing is kept as cheap as it goes.
    options.settings.password_cost = Crypto::PasswordCost::Minimum();
    // Every guest of a test comes from 127.0.0.1.
    options.settings.guests_per_address_per_hour = 1000000;
    // The test clock stands still while a test plays: saves come the moment after the join.
    options.settings.save_allowance_seconds = 86400;
#ifdef VELMORA_FAKE_VERIFIER
    options.verifier.program = VELMORA_FAKE_VERIFIER;
#endif
    // Runs after the defaults so a test can override them, and before the copy to options_ so that
    // AddInstance and Restart use the same settings.
    adjust(options);
    options_ = options;
    server_ = std::make_unique<VelmoraServer>(options, clock_);
    server_->Start();
}

void ServerHarness::AddInstance() {
    instances_.push_back(std::make_unique<VelmoraServer>(options_, clock_));
    instances_.back()->Start();
}

void ServerHarness::Restart(const std::function<void(ServerOptions&)>& adjust) {
    // The old server is gone before the new one opens the same database. Changes made by adjust
    // stay in options_ for later restarts and instances. With port 0 the new port may differ, so a
    // client built earlier by a test has to be built again.
    server_.reset();
    if (adjust) adjust(options_);
    server_ = std::make_unique<VelmoraServer>(options_, clock_);
    server_->Start();
}

std::string ServerHarness::RecordBase64(const std::string& game, uint64_t seed,
                                        const std::string& body) {
    std::string bytes = "VREC";
    // Writes seven bits per byte, lowest first, with the high bit set while more follow. 300
    // becomes 0xAC 0x02: its low seven bits are 44, plus 0x80, and 300 >> 7 is 2.
    auto varint = [&bytes](uint64_t value) {
        while (value >= 0x80) {
            bytes.push_back(static_cast<char>((value & 0x7f) | 0x80));
            value >>= 7;
        }
        bytes.push_back(static_cast<char>(value));
    };
    varint(1);
    varint(1);
    // The name is preceded by its length, while the body has none and simply runs to the end.
    varint(game.size());
    bytes += game;
    varint(seed);
    bytes += body;
    return InputRecord::EncodeBase64(bytes);
}

ServerHarness::~ServerHarness() {
    // Servers go first, then the database they use, then the folder that holds the files. The
    // error code keeps a failed removal from throwing out of the destructor.
    instances_.clear();
    server_.reset();
    store_database_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

Json ServerHarness::ClientBody(Json body, const std::string& device) {
    if (body.is_null()) body = Json::object();
    // Overwrites keys of the same name in the caller's body, which was passed by value and so
    // stays unchanged at the caller.
    body["ip_address"] = "127.0.0.1\n";
    body["device_uid"] = device;
    return body;
}

HttpReply ServerHarness::Call(const std::string& method, const std::string& path, const Json& body,
                              const httplib::Headers& headers) {
    // Takes the servers in rotation. With one added instance the turns run 0, 1, 0, 1, where 0 is
    // server_ and 1 is instances_[0]. Only the counter is atomic, so instances must not be added
    // while other threads are calling.
    size_t turn = next_instance_++ % (instances_.size() + 1);
    int port = turn == 0 ? server_->port() : instances_[turn - 1]->port();
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    httplib::Headers all = headers;
    all.emplace("accept", "application/json");
    std::string text = body.is_null() ? std::string() : body.dump();
    httplib::Result result =
        method == "GET"    ? client.Get(path.c_str(), all)
        : method == "POST" ? client.Post(path.c_str(), all, text, "application/json")
        : method == "PUT"  ? client.Put(path.c_str(), all, text, "application/json")
                           : client.Delete(path.c_str(), all, text, "application/json");
    HttpReply reply;
    // When no HTTP answer arrives the status stays 0, so a status check fails instead of the
    // helper throwing.
    if (!result) return reply;
    reply.status = result->status;
    reply.raw = result->body;
    // With exceptions off, a page that is not JSON gives a discarded value; its text is still in
    // raw.
    reply.body = Json::parse(result->body, nullptr, false);
    return reply;
}

GuestLogin ServerHarness::NewGuest(const std::string& device) {
    GuestLogin guest;
    guest.device = device.empty() ? "device-" + std::to_string(++devices_) : device;
    HttpReply reply = Call("POST", "/guests", ClientBody(Json::object(), guest.device));
    // A refused guest comes back with id 0 and an empty token, leaving the test to notice.
    if (reply.status != 200) return guest;
    guest.id = reply.body["id"].get<int64_t>();
    guest.token = reply.body["guest_token"].get<std::string>();
    return guest;
}

HttpReply ServerHarness::AsGuest(const GuestLogin& guest, const std::string& method,
                                 const std::string& path, Json body, httplib::Headers extra) {
    extra.emplace("guest_token", guest.token);
    return Call(method, path, method == "GET" ? Json(nullptr) : ClientBody(body, guest.device),
                extra);
}

HttpReply ServerHarness::AsAccount(const AccountLogin& account, const std::string& method,
                                   const std::string& path, Json body, httplib::Headers extra) {
    extra.emplace("access_token", account.access_token);
    return Call(method, path, method == "GET" ? Json(nullptr) : ClientBody(body, account.device),
                extra);
}

std::string ServerHarness::LastCode(const std::string& email) const {
    std::ifstream in(folder_ / "outbox.jsonl");
    std::string line, code;
    while (std::getline(in, line)) {
        Json message = Json::parse(line, nullptr, false);
        // Each match replaces the one before, so the newest message wins; no match leaves an empty
        // string. Lines that do not parse are skipped.
        if (message.is_object() && message["to"] == email) code = message["code"];
    }
    return code;
}

AccountLogin ServerHarness::NewAccount(const std::string& username) {
    GuestLogin guest = NewGuest();
    AccountLogin account;
    account.device = guest.device;
    account.email = username + "@example.com";
    account.password = "Secret#123";
    std::string base = "/accounts/guests/" + std::to_string(guest.id);
    HttpReply asked = AsGuest(guest, "POST", base + "/verification", {{"email", account.email}});
    int64_t vid = asked.body.value("verification_id", int64_t{0});
    // std::stoi throws if no code was mailed, so a failed verification request ends the test here.
    AsGuest(guest, "POST", base + "/verification/" + std::to_string(vid),
            {{"verification_code", std::stoi(LastCode(account.email))}});
    HttpReply created = AsGuest(guest, "POST", base,
                                {{"username", username},
                                 {"email", account.email},
                                 {"password", account.password},
                                 {"referral_code", nullptr}});
    if (created.status != 200) return account;
    account.id = created.body["user_account"]["id"].get<int64_t>();
    account.access_token = created.body["tokens"]["access_token"];
    account.refresh_token = created.body["tokens"]["refresh_token"];
    return account;
}

int64_t ServerHarness::QueryInt(const std::string& sql, const Params& params) {
    int64_t value = 0;
    server_->store().Read([&](Transaction& tx) { value = tx.QueryInt(sql, params); });
    return value;
}

std::string ServerHarness::QueryText(const std::string& sql, const Params& params) {
    std::string text;
    server_->store().Read([&](Transaction& tx) {
        auto row = tx.QueryOne(sql, params);
        // No row, a null or a value that is not text all give an empty string.
        if (row && std::holds_alternative<std::string>(row->First())) {
            text = std::get<std::string>(row->First());
        }
    });
    return text;
}

int64_t ServerHarness::Cents(int64_t player_id, const std::string& column) {
    // The column name becomes part of the SQL, so pass a fixed name from the test.
    return QueryInt("SELECT " + column + " FROM players WHERE id = ?", {player_id});
}

}  // namespace Velmora::Server::Testing
