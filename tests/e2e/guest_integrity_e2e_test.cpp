/*
 * Checks that each client data folder holds its own guest account and keeps it over restarts,
 * against a real server with a fresh database. Clients run until they report ready, and their JSON
 * line gives the account they came up with. That id is compared with the one in the preferences
 * file, with the guest requests in the log and, for the installs started together, with the
 * server's player rows. One test starts several new installs at once; the other starts from copied
 * preferences whose stored credential is torn or wrong.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/e2e_processes.hpp"

namespace Velmora::Testing {
namespace {

// The geocoder is pointed at the same test server and the location is fixed, so both come from the
// test itself.
std::vector<std::string> ReadyRunAgainst(const std::string& url) {
    return {"--quit-when-ready", "--timeout", "60",         "--location",    "48.85,2.35",
            "--server",          url,         "--geocoder", url + "/reverse"};
}

// Expects {"values":{key:{"int":7}}} and returns 7. A missing file, key or "int" gives -1.
int PreferenceInt(const std::filesystem::path& dataDir, const std::string& key) {
    auto entry = ReadJsonFile(dataDir / "preferences.json")["values"][key];
    return entry.is_object() && entry.contains("int") ? entry["int"].get<int>() : -1;
}

class GuestIntegrityEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        server_ = std::make_unique<ServerProcess>(folder_ / "server");
        ASSERT_TRUE(server_->Started()) << ReadText(folder_ / "server" / "server.err");
    }
    // House players are left out, so only guests made for clients count.
    long long HumanGuests() const {
        return QueryInt(server_->Database(),
                        "SELECT COUNT(*) FROM players WHERE is_guest = 1 AND is_house = 0");
    }
    int PostsOfGuests(const ClientRun& run) const {
        // The closing tag pins the end of the url, so a request to a longer path under /guests is
        // not counted.
        return Count(run.log, "POST " + server_->Url() + "/guests</color>");
    }
    std::filesystem::path folder_;
    std::unique_ptr<ServerProcess> server_;
};

// Several installs on one machine (one data folder each), started together: each is its own
// device, gets its own guest and keeps it; none takes another's over.
TEST_F(GuestIntegrityEndToEnd, InstallsOnOneMachineStartedTogetherAreEachTheirOwnGuest) {
    constexpr int kInstalls = 6;
    std::vector<std::unique_ptr<ClientProcess>> clients;
    for (int i = 0; i < kInstalls; ++i) {
        // The constructor returns right after the start, so all the installs run at the same time.
        clients.push_back(std::make_unique<ClientProcess>(
            folder_ / ("install-" + std::to_string(i)), ReadyRunAgainst(server_->Url())));
    }
    // Sets drop duplicates: two installs sharing a guest or device id would leave 5 entries
    // instead of 6.
    std::set<int> guests;
    std::set<std::string> deviceIds;
    for (int i = 0; i < kInstalls; ++i) {
        SCOPED_TRACE(i);
        ClientRun run = clients[i]->Finish(120);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_TRUE(run.ready.is_object()) << run.out;
        EXPECT_TRUE(run.ready["is_guest"].get<bool>());
        guests.insert(run.ready["account_id"].get<int>());
        deviceIds.insert(ReadText(folder_ / ("install-" + std::to_string(i)) / "device_id"));
    }
    EXPECT_EQ(guests.size(), static_cast<std::size_t>(kInstalls));
    EXPECT_EQ(deviceIds.size(), static_cast<std::size_t>(kInstalls));
    // The server's own count also shows a guest that was created but that no client reported.
    EXPECT_EQ(HumanGuests(), kInstalls);

    // Every credential still works: each install starts again as its own guest.
    for (int i = 0; i < kInstalls; ++i) {
        SCOPED_TRACE(i);
        const auto dataDir = folder_ / ("install-" + std::to_string(i));
        ClientRun again = RunClient(dataDir, ReadyRunAgainst(server_->Url()), 90);
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(again.ready["account_id"].get<int>(), PreferenceInt(dataDir, "GuestID"));
        // Without this a client could match its preferences by making and saving yet another
        // guest.
        EXPECT_EQ(PostsOfGuests(again), 0);
    }
    EXPECT_EQ(HumanGuests(), kInstalls);
}

// A guest whose credential is lost (a damaged key store) or refused (another install's guest
// id) cannot be used: the client comes up with a new guest, and keeps the damaged file.
TEST_F(GuestIntegrityEndToEnd, AGuestThatCannotBeUsedGivesWayToANewGuest) {
    const auto owner = folder_ / "owner";
    ClientRun first = RunClient(owner, ReadyRunAgainst(server_->Url()));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const int ownerGuest = first.ready["account_id"].get<int>();

    const auto damaged = folder_ / "damaged";
    const auto copied = folder_ / "copied";
    // Both folders receive the owner's guest id, but not the owner's secret.
    for (const auto& dataDir : {damaged, copied}) {
        std::filesystem::create_directories(dataDir);
        std::filesystem::copy_file(owner / "preferences.json", dataDir / "preferences.json");
    }
    // The text stops inside a string, so it cannot be parsed as JSON.
    const std::string torn = R"({"Guest_token_key":{"alias":"Guest_token","val)";
    WriteText(damaged / "secrets.json", torn);
    // This one is well-formed and has the right key, so only the credential itself is wrong.
    WriteText(copied / "secrets.json",
              R"({"Guest_token_key":{"alias":"Guest_token","value":"not-the-owners"}})");

    for (const auto& dataDir : {damaged, copied}) {
        SCOPED_TRACE(dataDir.filename().string());
        ClientRun run = RunClient(dataDir, ReadyRunAgainst(server_->Url()));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const int guest = run.ready["account_id"].get<int>();
        EXPECT_NE(guest, ownerGuest);
        EXPECT_EQ(PreferenceInt(dataDir, "GuestID"), guest);
        // Exactly one request: the replacement is made once, not once per failed attempt.
        EXPECT_EQ(PostsOfGuests(run), 1);
        EXPECT_NE(run.log.find("a new guest made"), std::string::npos);
        // The new guest is kept: the next start is that guest again.
        ClientRun again = RunClient(dataDir, ReadyRunAgainst(server_->Url()));
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(again.ready["account_id"].get<int>(), guest);
        EXPECT_EQ(PostsOfGuests(again), 0);
    }
    // The torn text must survive unchanged under the new name.
    EXPECT_EQ(ReadText(damaged / "secrets.json.damaged"), torn);
    EXPECT_NE(ReadText(damaged / "velmora.log")
                  .find("kept as " + (damaged / "secrets.json.damaged").string()),
              std::string::npos);

    // The owner was never disturbed.
    ClientRun ownerAgain = RunClient(owner, ReadyRunAgainst(server_->Url()));
    ASSERT_EQ(ownerAgain.exitCode, 0) << ownerAgain.err;
    // The same id as at first shows that the owner's credential still works after the copies tried
    // to use its guest.
    EXPECT_EQ(ownerAgain.ready["account_id"].get<int>(), ownerGuest);
}

}  // namespace
}  // namespace Velmora::Testing
