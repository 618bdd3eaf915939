/*
 * Drives the real client against a real server process through account changes, then checks what
 * each run left behind. The fixture starts one server per test, and its run helpers pass the
 * shared arguments and gather the output. The checks read the client's JSON files, its printed
 * step lines and log, and the server's database. One test chains three runs on a single client
 * folder, so each run starts from the state the last one saved. The other gives each table row a
 * folder of its own but shares the server, so its rows depend on their order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_processes.hpp"

namespace Velmora::Testing {
namespace {

constexpr const char* kEmail = "a.player@example.com";
constexpr const char* kPassword = "Velm0ra!pass";
// Given to the client as the reset password and later searched for in the collected logs.
constexpr const char* kNewPassword = "N3w!passw0rd";

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    // The last argument turns exceptions off: a missing or malformed file gives a discarded value,
    // on which contains() is false.
    return nlohmann::json::parse(in, nullptr, false);
}

// The step lines of a run, by step name; the bad-input cases by case name.
std::map<std::string, nlohmann::json> Steps(const std::string& out) {
    std::map<std::string, nlohmann::json> steps;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        // Output that is not a JSON object with a "step" is skipped, so other lines on stdout do
        // no harm.
        if (!json.is_object() || !json.contains("step")) continue;
        // The case name wins over the step name, since several bad inputs can share one step. A
        // line with both is found only under its case, and a later line with the same key replaces
        // the earlier one.
        steps[json.contains("case") ? json["case"].get<std::string>()
                                    : json["step"].get<std::string>()] = json;
    }
    return steps;
}

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    // The search moves on by one character, so overlapping hits count too: "aa" is found twice in
    // "aaa".
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// The number as a whole (not inside a longer one, as in an id or a time).
bool HoldsNumber(const std::string& text, const std::string& number) {
    // A hit inside a longer number does not end the search, as a whole one may follow. For 123456,
    // the text "91234567" is passed over because of the 9 and the 7 around it, while "code
    // 123456." returns true.
    for (auto at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        bool before = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
        auto end = at + number.size();
        bool after = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
        if (!before && !after) return true;
    }
    return false;
}

// Three runs on one data folder: matches then a sign-up; a log-out, the bad inputs, a log-in and
// a password reset; a deletion.
class AccountRoad : public testing::Test {
  protected:
    // The folder carries the test's name, so the two tests do not share client or server data. The
    // server has to be up before any run, because RunIn asks it for its URL and database path. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        folder = FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        server = std::make_unique<ServerProcess>(folder / "server",
                                                 std::vector<std::string>{"--house-wait", "1"});
        ASSERT_TRUE(server->Started());
    }
    // Uses the same "client" folder each time, which is how preferences and secrets pass from one
    // run to the next. Preferences() and Secrets() read that folder only.
    ClientRun Run(std::vector<std::string> extra) {
        extra.insert(extra.end(), {"--screenshot-dir", Pictures().string()});
        return RunIn(folder / "client", extra);
    }
    // Runs the client on a folder the caller chooses. The caller's arguments go after the shared
    // ones, so an option given again, such as --timeout, stands later on the command line than the
    // default.
    ClientRun RunIn(const std::filesystem::path& client, std::vector<std::string> extra) {
        std::vector<std::string> arguments = {"--timeout",  "150",
                                              "--server",   server->Url(),
                                              "--geocoder", server->Url() + "/reverse",
                                              "--location", "48.85,2.35",
                                              "--outbox",   Outbox().string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ClientRun run = RunClient(client, arguments, 180);
        // Collected over all runs of a test, so the search for passwords and mailed codes at the
        // end covers log, stderr and stdout together.
        logs += run.log + run.err + run.out;
        return run;
    }
    // Every run pictures the account popups it passes.
    std::filesystem::path Pictures() const { return folder / "pictures"; }
    bool Pictured(const std::string& name) const {
        std::error_code ignored;
        return std::filesystem::file_size(Pictures() / (name + ".png"), ignored) > 1000;
    }
    // The outbox lies beside the server's database, outside the client folder, so one file serves
    // all runs of the test.
    std::filesystem::path Outbox() const {
        return server->Database().parent_path() / "outbox.jsonl";
    }
    // Read from disk at each call, so it shows what the latest finished run left. Entries are
    // objects that hold the value under its type, as in ["GuestID"]["int"].
    nlohmann::json Preferences() const {
        return ReadJsonFile(folder / "client" / "preferences.json")["values"];
    }
    nlohmann::json Secrets() const { return ReadJsonFile(folder / "client" / "secrets.json"); }
    // The column becomes part of the SQL text, so pass a fixed column name.
    long long Player(const std::string& column, long long id) const {
        return QueryInt(server->Database(),
                        "SELECT " + column + " FROM players WHERE id = " + std::to_string(id));
    }

    std::filesystem::path folder;
    std::unique_ptr<ServerProcess> server;
    std::string logs;
};

// The steps build on each other: the second run needs the account the first one made, and the
// third needs the session the second one ends with. That is why a wrong exit code stops the test
// at once.
TEST_F(AccountRoad, SignUpAfterMatchesThenBadInputsResetAndDeletion) {
    // Past the tutorials that frame the coin-exchange and starter-brawl cards: this run picks
    // its own tournament after the first match.
    ClientRun first = Run({"--pref", "coinExchangeCompleted=1", "--pref", "starterBrawlCompleted=1",
                           "--autoplay", "match3", "--matches", "2", "--sign-up", kEmail});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Looking up a step that was not printed gives a null value, which the next line catches
    // before its fields are read.
    auto signUp = Steps(first.out)["sign-up"];
    ASSERT_TRUE(signUp.is_object()) << first.out;
    const long long account = signUp["account_id"];
    EXPECT_FALSE(signUp["is_guest"].get<bool>());
    EXPECT_EQ(Player("is_guest", account), 0) << "the guest's own row became the account";
    EXPECT_EQ(QueryText(server->Database(),
                        "SELECT email FROM players WHERE id = " + std::to_string(account)),
              kEmail);
    // Both matches were played before the sign-up, so finding them under the account's id shows
    // that the guest's history came along.
    EXPECT_EQ(QueryInt(server->Database(), "SELECT COUNT(*) FROM match_players WHERE player_id = " +
                                               std::to_string(account)),
              2);
    // The client reports a decimal amount and the server stores whole cents. Rounding matters
    // because 0.29 * 100 is slightly below 29 in floating point and would be cut to 28.
    EXPECT_EQ(Player("soft_cents", account), std::llround(signUp["soft"].get<double>() * 100));
    // Signing up turns the guest into the account, so both traces of the guest, its id and its
    // credential, must be gone and the account's refresh token must be there.
    EXPECT_FALSE(Preferences().contains("GuestID"));
    EXPECT_TRUE(Secrets().contains("Refresh_token_key"));
    EXPECT_FALSE(Secrets().contains("Guest_token_key"));
    for (const char* picture :
         {"20-profile-guest", "21-sign-up-filled", "22-sign-up-password-shown", "23-verification",
          "24-profile-registered"})
        EXPECT_TRUE(Pictured(picture)) << picture;

    // No log-in comes before --log-out: the run starts on the session that the first run saved.
    ClientRun second = Run(
        {"--log-out", "--account-errors", "--log-in", kEmail, "--reset-password", kNewPassword});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // This path belongs to a launch on a stored account session; a guest's launch names the
    // guest's id instead.
    EXPECT_NE(second.log.find("/accounts/-1/startup"), std::string::npos);
    auto steps = Steps(second.out);
    // Kept for the third run, which has to come back to this same guest after the deletion.
    const long long guest = steps["log-out"]["account_id"];
    EXPECT_TRUE(steps["log-out"]["is_guest"].get<bool>());
    EXPECT_NE(guest, account) << "a new guest after a sign-up";
    EXPECT_EQ(Preferences()["GuestID"]["int"], guest);
    EXPECT_EQ(steps["log-in"]["account_id"], account);
    EXPECT_FALSE(steps["log-in"]["is_guest"].get<bool>());
    EXPECT_EQ(steps["reset-password"]["account_id"], account) << "the new password works";
    EXPECT_FALSE(steps["reset-password"]["is_guest"].get<bool>());
    EXPECT_EQ(QueryInt(server->Database(),
                       "SELECT COUNT(*) FROM sessions WHERE revoked = 0 AND player_id = " +
                           std::to_string(account)),
              1)
        << "the reset ended the earlier sessions; the new log-in has one";

    // One bad input with the popup text and the request flag its step line must report; an empty
    // popup means no text is expected. The flag is false for input that can be judged on the form
    // alone, such as a 5-digit code, and true where stored data decides, such as a taken address.
    struct Case {
        const char* name;
        const char* popup;
        bool request;
    };
    // The cases below keep only pointers into this string, so it has to outlive the loop.
    const std::string weak = "Your password does not meet the minimum security criteria.";
    for (const Case& c : std::vector<Case>{
             {"all fields empty", "Please fill in every field.", false},
             {"e-mail a@b.com", "Please enter a valid e-mail address.", false},
             {"password abcdefgh", weak.c_str(), false},
             {"password with a space", weak.c_str(), false},
             {"confirmation mismatch", "The two passwords are not the same.", false},
             {"terms off", "Please accept the terms of service.", false},
             {"privacy off", "Please accept the privacy policy.", false},
             {"taken address", "This e-mail address is already registered.", true},
             {"wrong code 1", "", true},
             {"wrong code 5", "", true},
             {"right code after five misses", "", true},
             {"wrong log-in password", "Wrong e-mail or password.", true},
             {"forgot with ab@b", "Your email is not a valid email address format.", false},
             {"reset with a 5-digit code", "The verification code needs to be a 6-digit number.",
              false},
             {"reset with a weak password", weak.c_str(), false},
             {"reset with a mismatch", "The 2 passwords needs to be the same.", false},
             {"reset with an empty field",
              "You need to complete every field in order to reset your password.", false},
             {"reset with a wrong code", "Invalid or expired code.", true}}) {
        // Checked first because indexing the map with an absent name would insert a null entry and
        // blur the failure message.
        ASSERT_TRUE(steps.contains(c.name)) << c.name;
        EXPECT_EQ(steps[c.name]["popup"], c.popup) << c.name;
        EXPECT_EQ(steps[c.name]["request"], c.request) << c.name;
    }
    EXPECT_EQ(
        QueryInt(server->Database(), "SELECT COUNT(*) FROM players WHERE email LIKE 'second.%'"), 0)
        << "the voided code created nothing";
    for (const char* picture : {"25-log-in", "26-forgot", "27-reset"})
        EXPECT_TRUE(Pictured(picture)) << picture;

    // Again there is no log-in: the account to delete is the one left signed in by the password
    // reset.
    ClientRun third = Run({"--delete-account"});
    ASSERT_EQ(third.exitCode, 0) << third.err;
    auto deleted = Steps(third.out)["delete-account"];
    EXPECT_EQ(deleted["account_id"], guest) << "back to the second run's guest";
    // The row stays and is flagged, its login is replaced, and its e-mail and password hash are
    // cleared.
    EXPECT_EQ(Player("is_deleted", account), 1);
    EXPECT_EQ(QueryText(server->Database(),
                        "SELECT login FROM players WHERE id = " + std::to_string(account)),
              "Deleted player");
    EXPECT_EQ(QueryInt(server->Database(),
                       "SELECT email IS NULL AND password_hash IS NULL "
                       "FROM players WHERE id = " +
                           std::to_string(account)),
              1);
    // The two match rows survive the deletion, still tied to the same player id.
    EXPECT_EQ(QueryInt(server->Database(), "SELECT COUNT(*) FROM match_players WHERE player_id = " +
                                               std::to_string(account)),
              2);
    EXPECT_FALSE(Secrets().contains("Refresh_token_key"));
    EXPECT_FALSE(Secrets().contains("Access_token_key"));
    EXPECT_TRUE(Pictured("28-delete-account"));

    // Read after the last run, so the counts below cover all three runs. The quotes in the search
    // text make it match whole JSON strings only.
    std::ifstream attribution(folder / "client" / "attribution.jsonl");
    std::string events((std::istreambuf_iterator<char>(attribution)),
                       std::istreambuf_iterator<char>());
    EXPECT_EQ(Count(events, "\"r3gusr\""), 1);
    EXPECT_EQ(Count(events, "\"l0gin1\""), 2);
    EXPECT_EQ(Count(events, "\"l0gout\""), 2) << "a deletion sends no log-out";

    EXPECT_EQ(logs.find(kPassword), std::string::npos);
    EXPECT_EQ(logs.find(kNewPassword), std::string::npos);
    std::ifstream outbox(Outbox());
    for (std::string line; std::getline(outbox, line);) {
        auto mail = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(mail.is_object());
        // A plain find could hit the same digits by chance inside an id or a time, so only a whole
        // number counts as a leak.
        EXPECT_FALSE(HoldsNumber(logs, mail["code"].dump())) << "a mailed code was logged";
    }
}

// The request a launch starts with: its first start-up call.
std::string FirstStartUp(const std::string& log) {
    // Both pieces have to be on the same line, and the first such line wins. With none the result
    // is empty, so the caller's search for its expected path fails.
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find("<color=cyan>") != std::string::npos &&
            line.find("/startup") != std::string::npos)
            return line;
    }
    return "";
}

// Each switch from a fresh data folder: the key store, "GuestID" and the first request of the
// next launch, seen by a fresh client on the same folder.
TEST_F(AccountRoad, EachSwitchLeavesTheStateTheNextLaunchStartsFrom) {
    // What "GuestID" must hold after the switch: nothing, the id from the row's first launch, or a
    // different id.
    enum class Guest { Absent, First, New };
    // One switch and the state expected after it. The fields after the exit code say what the
    // preferences and the key store must hold, and serverSide may be left out by rows that change
    // nothing on the server.
    struct Row {
        const char* name;
        // Runs that reach the state the switch starts from (after the folder's first guest).
        std::vector<std::vector<std::string>> before;
        std::vector<std::string> transition;
        int exitCode;
        Guest guestId;
        bool sessionTokens;
        bool guestCredential;
        // The next launch starts on the account (else on the guest "GuestID" names).
        bool registeredNext;
        // Done to the server between the runs before and the switch.
        std::string serverSide = {};
    };
    const std::string first = "first.row@example.com";
    // The rows share one server, so keep their order: the first signs up the address that later
    // rows log in with, and other sign-ups need unused addresses. The revoking statement ends all
    // sessions on the server, but earlier rows are finished by then. The trigger stays in the
    // database, and its WHEN clause limits it to the last row's account.
    const std::vector<Row> rows = {
        {"sign-up of the guest", {}, {"--sign-up", first}, 0, Guest::Absent, true, false, true},
        {"log-in over the guest", {}, {"--log-in", first}, 0, Guest::First, true, true, true},
        {"log-in refused",
         {},
         {"--log-in", first, "--password", "Wrong!pass1", "--timeout", "6"},
         3,
         Guest::First,
         false,
         true,
         false},
        {"log-out with the guest stored",
         {{"--log-in", first}},
         {"--log-out"},
         0,
         Guest::First,
         false,
         true,
         false},
        {"log-out after a sign-up",
         {{"--sign-up", "second.row@example.com"}},
         {"--log-out"},
         0,
         Guest::New,
         false,
         true,
         false},
        {"deletion",
         {{"--sign-up", "third.row@example.com"}},
         {"--delete-account"},
         0,
         Guest::New,
         false,
         true,
         false},
        {"session ended by the server",
         {{"--log-in", first}},
         {"--quit-when-ready"},
         0,
         Guest::First,
         false,
         true,
         false,
         "UPDATE sessions SET revoked = 1"},
        // The server fails the deletion: the account stays, the step gives up.
        {"deletion refused",
         {{"--sign-up", "fourth.row@example.com"}},
         {"--delete-account", "--timeout", "6"},
         3,
         Guest::Absent,
         true,
         false,
         true,
         "CREATE TRIGGER refuse_deletion BEFORE UPDATE OF is_deleted ON players "
         "WHEN OLD.email = 'fourth.row@example.com' BEGIN SELECT RAISE(ABORT, 'refused'); END"},
    };
    // Past the menu's first-run tutorial, which frames the profile button; a stuck step gives
    // up sooner than the road's.
    auto runIn = [this](const std::filesystem::path& client, std::vector<std::string> extra) {
        // Put in front so that a row's own time-out comes later. For the refused log-in the
        // command line carries --timeout 150, then 60, then 6.
        extra.insert(extra.begin(), {"--pref", "appTutorialCompleted=1", "--timeout", "60"});
        return RunIn(client, extra);
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own folder, row-1, row-2 and so on, so no preferences or tokens leak
        // from one row into the next.
        const std::filesystem::path client = folder / ("row-" + std::to_string(++index));
        ClientRun start = runIn(client, {"--quit-when-ready"});
        ASSERT_EQ(start.exitCode, 0) << start.err;
        // The id has to be noted now, because a sign-up in the runs that follow removes it from
        // the preferences.
        const nlohmann::json guestId =
            ReadJsonFile(client / "preferences.json")["values"]["GuestID"]["int"];
        ASSERT_TRUE(guestId.is_number());
        for (const auto& before : row.before) {
            ClientRun run = runIn(client, before);
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
        // Done after the preparing runs, since the sessions to revoke or the player row to guard
        // must exist first.
        if (!row.serverSide.empty()) {
            ASSERT_TRUE(ExecuteSql(server->Database(), row.serverSide));
        }
        // Taken just before the switch, to tell later whether the account's access token was
        // dropped or replaced.
        const nlohmann::json before = ReadJsonFile(client / "secrets.json");
        ClientRun transition = runIn(client, row.transition);
        // Only an expectation, so the saved state is still compared when the exit code is wrong.
        EXPECT_EQ(transition.exitCode, row.exitCode) << transition.err;

        nlohmann::json prefs = ReadJsonFile(client / "preferences.json")["values"];
        nlohmann::json secrets = ReadJsonFile(client / "secrets.json");
        switch (row.guestId) {
            case Guest::Absent:
                EXPECT_FALSE(prefs.contains("GuestID"));
                break;
            case Guest::First:
                EXPECT_EQ(prefs["GuestID"]["int"], guestId);
                break;
            case Guest::New:
                // Stops the test here because the id is read again below to build the expected
                // request path.
                ASSERT_TRUE(prefs.contains("GuestID"));
                EXPECT_NE(prefs["GuestID"]["int"], guestId);
                break;
        }
        // A guest keeps an access token of its own; the account's never outlives a switch.
        for (const char* token : {"Refresh_token_key", "ID_token_key"})
            EXPECT_EQ(secrets.contains(token), row.sessionTokens) << token;
        // With a session the token must be there. If the account was signed in before the switch,
        // it must now be absent or different, and the null default makes an absent token pass. A
        // row that was a guest throughout, such as the refused log-in, gets no check.
        if (row.sessionTokens) {
            EXPECT_TRUE(secrets.contains("Access_token_key"));
        } else if (before.contains("Refresh_token_key")) {
            EXPECT_NE(secrets.value("Access_token_key", nlohmann::json()),
                      before["Access_token_key"])
                << "the account's access token is gone";
        }
        EXPECT_EQ(secrets.contains("Guest_token_key"), row.guestCredential);

        // A plain launch with no switch of its own, so what it does follows from the state saved
        // on disk and on the server.
        ClientRun next = runIn(client, {"--quit-when-ready"});
        ASSERT_EQ(next.exitCode, 0) << next.err;
        // The guest's id is read only for guest rows. After a sign-up there is no "GuestID", and
        // converting the missing value to a number would throw.
        const std::string expected =
            row.registeredNext
                ? std::string("/accounts/-1/startup")
                : "/guests/" + std::to_string(prefs["GuestID"]["int"].get<long long>()) +
                      "/startup";
        EXPECT_NE(FirstStartUp(next.log).find(expected), std::string::npos)
            << FirstStartUp(next.log);
        // The launch's own report has to agree with the request path checked above.
        EXPECT_EQ(next.ready["is_guest"].get<bool>(), !row.registeredNext);
    }
}

}  // namespace
}  // namespace Velmora::Testing
