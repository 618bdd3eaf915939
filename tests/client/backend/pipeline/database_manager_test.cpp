/*
 * Exercises the request pipeline below the DAO classes, from building headers and body to
 * retrying, renewing the token and reading the typed reply. DatabaseManager::SendRequest gives the
 * raw outcome, while DAOBase::SendRequest turns the body into a record or into nothing. The last
 * argument says whether the caller wants failing replies: if so, a failing status is handed over
 * at once instead of being sent again. Time-outs, dropped connections and expired tokens follow
 * their own rules whatever that argument is. The tests script replies per route, then count and
 * compare what the server received.
 */
#include <nlohmann/json.hpp>

#include "tests/client/backend/pipeline/pipeline_fixture.hpp"

namespace Velmora {
namespace {

using Testing::PipelineTest;
using Testing::ScriptedReply;
using Json = nlohmann::json;

// Used as the body of a 401, which is the one status where this message starts a renewal.
constexpr const char* kExpired = R"({"state":false,"message":"Token is expired"})";
// The new access token sits inside the auth object, and a replayed request must carry it in its
// access_token header.
constexpr const char* kRenewed = R"({"auth":{"access_token":"new-token","id_token":"id"}})";

TEST_F(PipelineTest, GetSendsNoBodyAndLooksNothingUp) {
    server.Script("GET", "/accounts/5", {{200, R"({"id":5})"}});
    auto account = Run(DAOBase::SendRequest<Ref<Account>>("GET", "/accounts/5", {}, false));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->id, 5);
    auto sent = server.Received("GET", "/accounts/5").at(0);
    EXPECT_EQ(sent.body, "");
    EXPECT_EQ(sent.Header("accept"), "application/json");
    EXPECT_EQ(sent.Header("access_token"), "old-token");
    EXPECT_EQ(sent.Header("connection"), "close");
    EXPECT_FALSE(sent.HasHeader("idempotency-key"));
    EXPECT_FALSE(sent.HasHeader("guest_token"));
    // The address is looked up to fill a body field, so a request without a body has no use for
    // it.
    EXPECT_TRUE(server.Received("GET", "/ip").empty());
}

TEST_F(PipelineTest, BodiesCarryTheDeviceFieldsUnlessTheCallerHasThem) {
    server.Script("POST", "/x", {{200, R"({"state":true})"}});
    // The three POST bodies cover no body at all, a body with other fields, and a body that
    // already has its own ip_address.
    Run(DatabaseManager::SendRequest("POST", "/x", std::nullopt, false));
    Run(DatabaseManager::SendRequest("POST", "/x", R"({"email":"a@b.c","score":1200.0})", false));
    Run(DatabaseManager::SendRequest("POST", "/x", R"({"ip_address":"198.51.100.1"})", false));
    Run(DatabaseManager::SendRequest("PUT", "/x", std::nullopt, false));

    auto sent = server.Received("POST", "/x");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(Json::parse(sent[0].body),
              Json({{"ip_address", "203.0.113.7\n"}, {"device_uid", "device-1"}}))
        << "exactly the two device fields";
    // The caller's JSON is merged and written out again: keys come out sorted and 1200.0 keeps its
    // decimal. In this raw string the \n is the two-character JSON escape, while the comparison
    // above uses a real line break.
    EXPECT_EQ(sent[1].body,
              R"({"device_uid":"device-1","email":"a@b.c","ip_address":"203.0.113.7\n",)"
              R"("score":1200.0})");
    EXPECT_EQ(Json::parse(sent[2].body)["ip_address"], "198.51.100.1");
    EXPECT_EQ(sent[0].Header("content-type"), "application/json; charset=utf-8");
    // The first two POSTs and the PUT look the address up once each, which makes three. The PUT is
    // sent twice but its body is not built again for the second attempt.
    EXPECT_EQ(server.Received("GET", "/ip").size(), 3u) << "no lookup for a caller's own address";
    auto put = server.Received("PUT", "/x");
    ASSERT_EQ(put.size(), 2u) << "no script: a 404, retried";
    EXPECT_EQ(Json::parse(put[0].body).size(), 2u);
}

TEST_F(PipelineTest, FailedIpLookupStillSendsTheRequest) {
    server.Script("GET", "/ip", {{500, "down"}});
    server.Script("POST", "/x", {{200, R"({"state":true})"}});
    auto response = Run(DatabaseManager::SendRequest("POST", "/x", std::nullopt, false));
    EXPECT_TRUE(response.success);
    // Only the type is checked: whatever stands in for the address, the field must still be a
    // string and not null.
    EXPECT_EQ(Json::parse(server.Received("POST", "/x").at(0).body)["ip_address"].type(),
              Json::value_t::string);
}

TEST_F(PipelineTest, FailingStatusIsRetriedOnceAfterAPauseUnlessFailuresAreWanted) {
    // A script with a single reply keeps giving it, so both attempts meet the 500.
    server.Script("POST", "/join", {{500, R"({"message":"boom"})"}});
    auto typed = Run(DAOBase::SendRequest<Ref<JoinMatch>>("POST", "/join", {}, false));
    EXPECT_EQ(typed, nullptr);
    auto sent = server.Received("POST", "/join");
    ASSERT_EQ(sent.size(), 2u);
    // The gap is measured between arrivals at the server, so it covers the pause before the second
    // attempt.
    EXPECT_GE(sent[1].at - sent[0].at, std::chrono::milliseconds(500));
    EXPECT_EQ(sent[0].Header("idempotency-key").size(), 32u);
    // Both attempts share one key, which lets a backend recognise the second as a repeat instead
    // of joining twice.
    EXPECT_EQ(sent[0].Header("idempotency-key"), sent[1].Header("idempotency-key"));

    server.Script("POST", "/login", {{400, R"({"state":false,"message":"Wrong password"})"}});
    // With failing replies wanted, the 400 body becomes the result after a single attempt, so the
    // user sees "Wrong password" without a delay.
    auto login = Run(DAOBase::SendRequest<Ref<StandardResponse>>("POST", "/login", {}, true));
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->state);
    EXPECT_EQ(login->message, "Wrong password");
    EXPECT_EQ(server.Received("POST", "/login").size(), 1u);

    // The raw call keeps the body of the last failed attempt next to success being false, where
    // the typed call above gave only null.
    auto raw = Run(DatabaseManager::SendRequest("POST", "/join", std::nullopt, false));
    EXPECT_FALSE(raw.success);
    EXPECT_EQ(raw.responseData, R"({"message":"boom"})") << "the last body";
}

TEST_F(PipelineTest, EmptyObjectMeansNothingToReturn) {
    server.Script("GET", "/empty", {{200, "{}"}});
    EXPECT_EQ(Run(DAOBase::SendRequest<Ref<StandardResponse>>("GET", "/empty", {}, false)),
              nullptr);
    // With failing replies wanted, an empty object is read like any other and gives a record with
    // default values, so state is false.
    auto wanted = Run(DAOBase::SendRequest<Ref<StandardResponse>>("GET", "/empty", {}, true));
    ASSERT_NE(wanted, nullptr);
    EXPECT_FALSE(wanted->state);
    EXPECT_EQ(server.Received("GET", "/empty").size(), 2u) << "a 2xx is never retried";
}

TEST_F(PipelineTest, ExpiredTokenIsRenewedAndTheRequestReplayedOnce) {
    // The odd capitals prove that the text is matched without regard to case. The second reply
    // answers the replay.
    server.Script("GET", "/accounts/-1/startup",
                  {{401, R"({"message":"ToKeN iS eXpIrEd"})"}, {200, R"({"is_guest":false})"}});
    server.Script("POST", "/accounts/-1/refresh-token", {{200, kRenewed}});
    auto startup =
        Run(DAOBase::SendRequest<Ref<StartupData>>("GET", "/accounts/-1/startup", {}, true));
    ASSERT_NE(startup, nullptr);
    auto sent = server.Received("GET", "/accounts/-1/startup");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Header("access_token"), "old-token");
    // The replay must take the token afresh after the renewal. Sending the old one again would
    // only expire again.
    EXPECT_EQ(sent[1].Header("access_token"), "new-token");
    EXPECT_EQ(credentials.renewals, 1);
}

// Only the error of a 401 says the token expired: the same words anywhere else (a catalogue
// description, a name, another status) never start a renewal.
TEST_F(PipelineTest, OnlyThe401sErrorCanStartARenewal) {
    struct Case {
        const char* label;
        ScriptedReply reply;
        int renewals;
    };
    // The text counts when it stands in the top-level error or message of a JSON 401. A nested
    // user name or a plain-text body does not count, even with that status.
    const Case cases[] = {
        {"a description in a 200",
         {200, R"({"games":[{"name":"Blitz","description":"Hurry: your token is expired!"}]})"},
         0},
        {"a 400 message", {400, R"({"state":false,"message":"Token is expired"})"}, 0},
        {"a 500 message", {500, R"({"state":false,"message":"Token is expired"})"}, 0},
        {"a 401 whose text is elsewhere",
         {401, R"({"message":"Please log in.","user":{"name":"token is expired"}})"},
         0},
        {"a 401 that is not JSON", {401, "token is expired"}, 0},
        {"the error of a 401", {401, R"({"error":"TOKEN IS EXPIRED"})"}, 1},
        {"the message of a 401", {401, R"({"message":"Token is expired"})"}, 1},
    };
    server.Script("POST", "/accounts/-1/refresh-token", {{200, kRenewed}});
    int path = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a route of its own, so replies left over from one script cannot answer
        // the next.
        const std::string at = "/accounts/-1/item/" + std::to_string(++path);
        // The 200 is there for the replay after a renewal. Failing replies are wanted here, so the
        // cases without a renewal stop at their first reply.
        server.Script("GET", at, {c.reply, {200, R"({"state":true})"}});
        // The counter runs on through the whole loop, so each case checks the difference.
        const int before = credentials.renewals;
        Run(DatabaseManager::SendRequest("GET", at, {}, true));
        EXPECT_EQ(credentials.renewals - before, c.renewals);
    }
}

TEST_F(PipelineTest, ExpiryOnEveryAttemptNeverMakesAThirdAttempt) {
    // Both attempts get the 401. The first starts the one renewal, the second ends the request and
    // its body is what the caller receives.
    server.Script("GET", "/accounts/-1/startup", {{401, kExpired}});
    server.Script("POST", "/accounts/-1/refresh-token", {{200, kRenewed}});
    auto response = Run(DatabaseManager::SendRequest("GET", "/accounts/-1/startup", {}, false));
    EXPECT_FALSE(response.success);
    EXPECT_EQ(response.responseData, kExpired);
    EXPECT_EQ(server.Received("GET", "/accounts/-1/startup").size(), 2u);
    EXPECT_EQ(credentials.renewals, 1) << "no renewal whose token nothing would use";
}

TEST_F(PipelineTest, FailedOrExpiredRenewalEndsWithoutReply) {
    struct Case {
        const char* label;
        ScriptedReply renewal;
        int renewalsSent;
    };
    // The second message contains "token is expired" itself. If it were treated like any other
    // expired 401, a renewal would try to renew itself.
    const Case cases[] = {
        {"refused", {401, R"({"message":"Session ended, please log in again."})"}, 2},
        {"renewal itself expired", {401, R"({"message":"refresh token is expired"})"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new server for each case starts the request counts at zero. Both the backend address
        // and the look-up address must point to it before anything is sent.
        Testing::FaultServer fresh;
        EnvironmentConfig::OverrideServerUrl(fresh.BaseUrl());
        DatabaseManager::SetIpEchoUrl(fresh.BaseUrl() + "/ip");
        fresh.Script("GET", "/accounts/7/quests", {{401, kExpired}});
        fresh.Script("POST", "/accounts/-1/refresh-token", {c.renewal});
        auto response = Run(DatabaseManager::SendRequest("GET", "/accounts/7/quests", {}, true));
        EXPECT_FALSE(response.success);
        // The caller asked for failing replies, yet gets no body: once renewal fails, the original
        // 401 is not handed over.
        EXPECT_FALSE(response.responseData.has_value());
        EXPECT_EQ(fresh.Received("GET", "/accounts/7/quests").size(), 1u);
        // A refused renewal is retried by its own pipeline run; an expired one never.
        EXPECT_EQ(static_cast<int>(fresh.Received("POST", "/accounts/-1/refresh-token").size()),
                  c.renewalsSent);
    }
}

TEST_F(PipelineTest, TimeOutsAndDroppedConnectionsAreSentOnceMore) {
    // The delay of 1.5 is longer than the client waits, so this reply counts as a time-out
    // although its status is 200.
    ScriptedReply slow{200, R"({"state":true})", 1.5};
    ScriptedReply dropped;
    dropped.dropConnection = true;
    ScriptedReply fine{200, R"({"state":true,"message":"joined"})"};
    // The first attempt meets the slow reply and the second the good one, so success depends on
    // the second being sent.
    server.Script("POST", "/slow", {slow, fine});
    server.Script("POST", "/dropped", {dropped, fine});
    server.Script("POST", "/always-slow", {slow});

    for (const char* path : {"/slow", "/dropped"}) {
        SCOPED_TRACE(path);
        auto reply = Run(DAOBase::SendRequest<Ref<JoinMatch>>("POST", path, {}, true));
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->message, "joined");
        auto sent = server.Received("POST", path);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].Header("idempotency-key"), sent[1].Header("idempotency-key"));
        // The second attempt has to repeat the body exactly, as it goes out under the same
        // idempotency key.
        EXPECT_EQ(sent[0].body, sent[1].body);
    }
    auto timedOut = Run(DAOBase::SendRequest<Ref<JoinMatch>>("POST", "/always-slow", {}, true));
    EXPECT_EQ(timedOut, nullptr) << "ignoreFailState does not stop the time-out retry";
    EXPECT_EQ(server.Received("POST", "/always-slow").size(), 2u);
}

TEST_F(PipelineTest, UnreadableReplyIsLoggedAndAbsent) {
    // The three replies fail in different ways: text that is not JSON, a string where id needs a
    // number, and an object where a list is expected.
    server.Script("GET", "/html", {{200, "<html>secret-body-text</html>", 0, false, "text/html"}});
    server.Script("GET", "/wrong", {{200, R"({"id":"secret-body-text"})"}});
    server.Script("GET", "/quests", {{400, R"({"state":false})"}});
    // The error count belongs to the whole process, so only its growth is compared. Each
    // unreadable reply adds one.
    int errorsBefore = Engine::Log::ErrorCount();
    EXPECT_EQ(Run(DAOBase::SendRequest<Ref<Account>>("GET", "/html", {}, false)), nullptr);
    EXPECT_EQ(Run(DAOBase::SendRequest<Ref<Account>>("GET", "/wrong", {}, false)), nullptr);
    EXPECT_FALSE(Run(DAOBase::SendRequest<Array<Quest>>("GET", "/quests", {}, true)).has_value())
        << "an object where an array belongs";
    EXPECT_EQ(Engine::Log::ErrorCount() - errorsBefore, 3);
}

TEST_F(PipelineTest, RefusedAddressesSendNothing) {
    EnvironmentConfig::OverrideServerUrl("http://backend.example.org/prod");
    auto response = Run(DatabaseManager::SendRequest("GET", "/guests/1", {}, false));
    EXPECT_FALSE(response.success);
    EXPECT_FALSE(response.responseData.has_value());
    // The device fields are added by name, which a JSON array has no place for, so this body ends
    // without a reply.
    auto badBody = Run(DatabaseManager::SendRequest("POST", "/x", "[1,2]", false));
    EXPECT_FALSE(badBody.responseData.has_value());
    // Asked without a route, the list holds every request, so an address look-up reaching this
    // server would show up as well.
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(PipelineTest, GuestCredentialGoesOnlyToTheGuestsOwnRoutes) {
    // A path needs a guest id to qualify, so plain /guests does not. Below /accounts/guests/42 the
    // password reset routes are the exception, with or without a further id.
    const std::pair<const char*, bool> paths[] = {
        {"/guests/42/startup", true},
        {"/guests/42/matches/join", true},
        {"/accounts/guests/42", true},
        {"/accounts/guests/42/verification/9", true},
        {"/accounts/guests/42/passwordreset", false},
        {"/accounts/guests/42/passwordreset/9", false},
        {"/guests", false},
        {"/accounts/42/matches/join", false},
        {"/matches/3/ranking", false},
    };
    for (const auto& [path, expected] : paths) {
        EXPECT_EQ(DatabaseManager::NeedsGuestToken(path), expected) << path;
    }
    server.Script("POST", "/guests/42/matches/join", {{200, R"({"state":true})"}});
    Run(DatabaseManager::SendRequest("POST", "/guests/42/matches/join", std::nullopt, true));
    EXPECT_EQ(server.Received("POST", "/guests/42/matches/join").at(0).Header("guest_token"),
              "guest-secret");
}

}  // namespace
}  // namespace Velmora
