/*
 * Runs the client's account, game and match calls against a real server process, with the
 * fixture's scripted server in between as a proxy. Calls through the DAO classes reach the proxy,
 * whose fallback passes them on, and the proxy's record of them can be read with Received. Raw
 * skips the proxy and goes straight to the process, so a test can choose the credentials itself.
 * Each test gets its own process and device id, and calls NewGuest before anything that needs a
 * current account.
 */
#include <httplib.h>

#include <atomic>

#include "client/backend/games/dao_games.hpp"
#include "client/backend/matches/dao_matches.hpp"
#include "engine/net/http_client.hpp"
#include "tests/client/backend/account/account_fixture.hpp"
#include "tests/client/backend/integration/server_process.hpp"

namespace Velmora {
namespace {

using Testing::ReceivedRequest;
using Testing::ScriptedReply;

// The client talks to the real server through a proxy that can hold a reply back.
class RealServerTest : public Testing::AccountTest {
  protected:
    // The base fixture goes first, since it provides the folder and the proxy used here. The
    // process must be up before the fallback is set, because its address is captured at that
    // moment.
    void SetUp() override {
        AccountTest::SetUp();
        backend = std::make_unique<Testing::ServerProcess>(folder / "server");
        ASSERT_TRUE(backend->IsRunning());
        Testing::UseFreshDeviceUid();
        // The address is copied: a request still in flight at tear-down outlives the process.
        server.Fallback([this, url = backend->BaseUrl()](const ReceivedRequest& request) {
            ScriptedReply reply = Testing::ForwardToServer(url, request);
            // fetch_sub returns the value before the subtraction. With joinsToHold at 1 the first
            // join sees 1 and is held, and the next sees 0 and passes. The path is tested first,
            // so other requests do not use up the count.
            if (request.path.ends_with("/matches/join") && joinsToHold.fetch_sub(1) > 0) {
                reply.delaySeconds = 2.5;  // applied by the server, answered too late
            }
            return reply;
        });
    }
    // The process keeps its files under the fixture's folder, so it is ended before the base
    // fixture is torn down.
    void TearDown() override {
        backend.reset();
        AccountTest::TearDown();
    }

    // Sends a request without the DAO layer, so the test decides which credential goes along.
    // Anything but a GET carries the same join body, even on the verification route, where a
    // refusal is expected whatever the body says.
    Engine::HttpResponse Raw(std::string method, std::string path,
                             std::vector<std::pair<std::string, std::string>> headers) {
        Engine::HttpRequest request;
        request.method = std::move(method);
        request.url = backend->BaseUrl() + path;
        request.headers = std::move(headers);
        request.headers.emplace_back("Content-Type", "application/json");
        if (request.method != "GET") request.body = R"({"game_id":1,"template_id":12})";
        auto task = Engine::HttpClient::Main().Send(std::move(request));
        return Testing::RunToEnd(task);
    }

    // Returns null when the server gives no guest, and leaves the current account as it was.
    Ref<Account> NewGuest() {
        auto guest = Run(DAOAccount::Instance().CreateGuestAccount());
        if (guest) AccountManager::Instance().SetAccount(guest);
        return guest;
    }

    std::unique_ptr<Testing::ServerProcess> backend;
    // How many join replies are still to be delayed; set by the test body and counted down by the
    // fallback, hence atomic.
    std::atomic<int> joinsToHold{0};
};

TEST_F(RealServerTest, GuestRoutesNeedTheGuestsOwnCredential) {
    auto guest = NewGuest();
    ASSERT_NE(guest, nullptr);
    // The guest's own credential works first. This shows that the guest and the route exist, so
    // the 403s below are about the credential.
    auto startup = Run(DAOAccount::Instance().GetStartUpInfo(guest->id));
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(startup->info, nullptr);
    EXPECT_EQ(startup->info->id, guest->id);

    const std::string id = std::to_string(guest->id);
    const std::string stranger(64, 'a');
    struct Case {
        const char* method;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    // The startup and join routes are tried both with no token and with a token that is not this
    // guest's; the verification route is tried with the wrong token.
    const Case cases[] = {
        {"GET", "/guests/" + id + "/startup", {}},
        {"GET", "/guests/" + id + "/startup", {{"guest_token", stranger}}},
        {"POST", "/guests/" + id + "/matches/join", {}},
        {"POST", "/guests/" + id + "/matches/join", {{"guest_token", stranger}}},
        {"POST", "/accounts/guests/" + id + "/verification", {{"guest_token", stranger}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        auto reply = Raw(c.method, c.path, c.headers);
        ASSERT_TRUE(reply.HasReply()) << reply.errorMessage;
        EXPECT_EQ(reply.status, 403);
    }
}

TEST_F(RealServerTest, JoinAnsweredTooLateTakesOneFee) {
    // Shorter than the 2.5 seconds a held reply takes, so the client gives up on the first attempt
    // and sends the join again.
    DatabaseManager::SetAttemptTimeout(1.0);
    auto guest = NewGuest();
    ASSERT_NE(guest, nullptr);
    auto games = Run(DAOGames::Instance().GetGameTournaments(guest->id));
    ASSERT_TRUE(games.has_value());
    Ref<Tournament> paid;
    int gameId = 0;
    for (const auto& game : *games) {
        for (const auto& tournament : game->templates.value_or(RefList<Tournament>{})) {
            // Takes the first tournament that costs coins and that the guest can pay for. A free
            // one would be useless, as the balance would look the same after one fee or two.
            if (!paid && tournament->entry_price_type == "virtual" && tournament->entry_price > 0 &&
                tournament->entry_price <= guest->soft_currency_amount) {
                paid = tournament;
                gameId = game->game_id;
            }
        }
    }
    ASSERT_NE(paid, nullptr) << "the catalogue offers a coin tournament a new guest can afford";
    const float before = guest->soft_currency_amount;

    joinsToHold = 1;
    auto joined =
        Run(DAOMatches::Instance().JoinMatch(guest->id, gameId, paid->id_template, false));
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(joined->state) << joined->message.value_or("");
    ASSERT_NE(joined->match, nullptr);

    auto attempts =
        server.Received("POST", "/guests/" + std::to_string(guest->id) + "/matches/join");
    ASSERT_EQ(attempts.size(), 2u) << "the first answer came too late, so the join was sent again";
    // The repeated key is what lets the server see both requests as one join.
    EXPECT_EQ(attempts[0].Header("idempotency-key"), attempts[1].Header("idempotency-key"));

    // Fetches the balance from the server again. With a balance of 200 and a fee of 50 it must
    // read 150; 100 would mean that both attempts were charged.
    Run(AccountManager::Instance().UpdateAccount(true));
    EXPECT_FLOAT_EQ(AccountManager::Instance().CurrentAccount->soft_currency_amount,
                    before - paid->entry_price);
}

}  // namespace
}  // namespace Velmora
