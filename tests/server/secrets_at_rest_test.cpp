/*
 * Drives a server through sign-up, guest play, login, token refresh and password reset, keeping
 * each secret it meets, then searches the database for them: first the stored column values, then,
 * on SQLite, the raw file bytes. A second test swaps in its own log sink and searches the captured
 * lines the same way. Both search for the plain text of a secret, so a hash of it does not count
 * as a find.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

// A file that cannot be opened gives an empty string, so an absent file adds nothing to the
// search; the caller has to check that it got some bytes.
std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every value stored in any column of any table, as text.
std::set<std::string> AllStoredValues(ServerHarness& h) {
    // Both queries return the aliases t and c, so the loop below is the same for either store.
    // Reading the catalogue brings new tables and columns into the check without an edit here.
    const char* columns =
        TestDatabase::OnPostgres()
            ? "SELECT table_name AS t, column_name AS c FROM information_schema.columns"
              " WHERE table_schema = 'public'"
            : "SELECT m.name AS t, p.name AS c FROM sqlite_master m, pragma_table_info(m.name) p"
              " WHERE m.type = 'table'";
    std::set<std::string> values;
    h.server().store().Read([&](Transaction& tx) {
        for (const Row& column : tx.Query(columns)) {
            // Placeholders bind values, not names, so the table and column names are joined in as
            // quoted identifiers.
            for (const Row& row : tx.Query("SELECT \"" + column.Text("c") + "\" AS v FROM \"" +
                                           column.Text("t") + "\"")) {
                values.insert(row.Text("v"));
            }
        }
    });
    return values;
}

TEST(SecretsAtRest, TheDatabaseHoldsNoPasswordTokenCodeOrDeviceIdInTheClear) {
    ServerHarness h;
    std::vector<std::string> secrets;
    AccountLogin account = h.NewAccount("quinn");
    secrets.push_back(account.password);
    secrets.push_back(account.access_token);
    secrets.push_back(account.refresh_token);
    // Has to be read before the password reset below mails another code, because LastCode returns
    // just the newest one for an address.
    secrets.push_back(h.LastCode(account.email));
    secrets.push_back(account.device);
    GuestLogin guest = h.NewGuest("secret-device-uid-0042");
    secrets.push_back(guest.token);
    secrets.push_back(guest.device);
    HttpReply login = h.Call(
        "POST", "/accounts/login",
        ServerHarness::ClientBody({{"email", account.email}, {"password", account.password}}, "d9"),
        {{"Idempotency-Key", "login-key-123456789"}});
    for (const char* key : {"access_token", "refresh_token", "id_token"})
        secrets.push_back(login.body["tokens"][key]);
    secrets.push_back("login-key-123456789");
    h.clock().Advance(3601);
    HttpReply renewed = h.Call(
        "POST", "/accounts/-1/refresh-token",
        ServerHarness::ClientBody({{"refresh_token", account.refresh_token}}, account.device));
    secrets.push_back(renewed.body["auth"]["access_token"]);
    std::string reset = "/accounts/guests/" + std::to_string(account.id) + "/passwordreset";
    int64_t vid = h.Call("POST", reset, ServerHarness::ClientBody({{"email", account.email}}, "d"))
                      .body["verification_id"];
    std::string code = h.LastCode(account.email);
    secrets.push_back(code);
    h.Call("POST", reset + "/" + std::to_string(vid),
           ServerHarness::ClientBody(
               {{"verification_code", std::stoi(code)}, {"new_password", "Newer#2024x"}}, "d"));
    secrets.push_back("Newer#2024x");

    std::set<std::string> stored = AllStoredValues(h);
    for (const std::string& secret : secrets) {
        // An empty string means a step above failed to deliver its secret, and searching for it
        // would prove nothing.
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(stored.count(secret), 0u) << secret;
    }
    // The guest has no password, so one row is expected. The count is taken after the reset, so
    // the new password must be stored as an Argon2id hash too.
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM players WHERE password_hash LIKE '$argon2id$%'"), 1);
    if (TestDatabase::OnPostgres()) return;  // the rest reads the SQLite file

    h.server().store().Checkpoint();
    std::string bytes = FileBytes(h.database());
    std::filesystem::path wal = h.database();
    // Appends to the file name itself, giving server.db-wal; the / operator would name a child of
    // server.db instead.
    wal += "-wal";
    bytes += FileBytes(wal);
    ASSERT_FALSE(bytes.empty());
    for (const std::string& secret : secrets) {
        // Codes are six digits and may turn up inside hex by chance; the rest must not appear at
        // all.
        if (secret.size() > 6) {
            EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
        }
    }
    auto mode = std::filesystem::status(h.database()).permissions();
    // Masks out the owner's bits: mode 0600 leaves 0 and passes, while 0640 leaves 0040 and fails.
    EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

}  // namespace
}  // namespace Velmora::Server::Testing

#include "server/support/log.hpp"

namespace Velmora::Server::Testing {
namespace {

TEST(SecretsInTheLog, LinesHoldTheRouteStatusAndPlayerButNoSecretBodyOrQuery) {
    std::vector<std::string> lines;
    std::mutex mutex;
    Log::SetSink([&](std::string_view line) {
        // The sink can be called from the server's own threads while the test is running.
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
    {
        ServerHarness h;
        AccountLogin account = h.NewAccount("logan");
        h.Call("POST", "/accounts/login",
               ServerHarness::ClientBody({{"email", account.email}, {"password", account.password}},
                                         "dev-log"));
        h.AsAccount(account, "GET", "/accounts/-1/quests?access_token=query-secret-123");
        h.Call("POST", "/guests", "{not json");
        // Declared after h and so released before h is destroyed, which lets a stopping server
        // still log through the sink without waiting for this lock.
        std::lock_guard lock(mutex);
        bool saw_pattern = false;
        for (const std::string& line : lines) {
            for (const std::string& secret :
                 {account.password, account.access_token, account.refresh_token, account.email,
                  std::string("query-secret-123"), h.LastCode(account.email),
                  std::string("dev-log"), std::string("not json")}) {
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
            EXPECT_EQ(line.find('?'), std::string::npos) << line;
            // One line must carry both parts. The route shows {id} where the request had -1, and
            // the player's real id comes separately.
            saw_pattern |= line.find("GET /accounts/{id}/quests 200") != std::string::npos &&
                           line.find("player=" + std::to_string(account.id)) != std::string::npos;
        }
        // Also fails when nothing was logged, a case in which the loop above would pass without
        // checking a line.
        EXPECT_TRUE(saw_pattern);
    }
    // The sink refers to lines and mutex on this stack frame, so it must be removed before they
    // go. The checks above are EXPECTs, which do not return early.
    Log::SetSink(nullptr);
}

}  // namespace
}  // namespace Velmora::Server::Testing
