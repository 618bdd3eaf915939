/*
 * Acts as one player who signs up as a guest and then goes through days of matches, rewards and
 * purchases over HTTP. Step sends the request of the current stage once the player is idle and its
 * pause has passed. The reply handler stores what later stages need and calls Next, which sets the
 * following stage and its pause. At most one request per player is under way, and most replies
 * lead on even when the server refused.
 */
#include "app/velmora-tool/load/scripted_player.hpp"

namespace Velmora::Load {
namespace {

using Json = nlohmann::json;

// The coin tournaments of each game: a free practice and a 20-coin match of five.
constexpr int64_t kTemplates[] = {10, 12, 20, 22, 30, 32, 40, 42};
// AfterSave compares this with the rounds finished so far, to decide when to leave the matches for
// the results.
constexpr int kRoundsPerDay = 4;
// Points a second well under every game's ceiling, so each save is plausible.
constexpr double kPointsPerSecond = 40;

}  // namespace

// The random generator is seeded from the player number, so a player draws the same sequence in
// every run. The device name adds a fresh random number, which keeps players of separate runs
// apart on the server.
ScriptedPlayer::ScriptedPlayer(int number, std::string server, Engine::HttpClient& http,
                               RouteStats& stats, int days)
    : number_(number),
      server_(std::move(server)),
      http_(http),
      stats_(stats),
      random_(static_cast<unsigned>(number) * 7919u + 17u),
      days_left_(days),
      device_("load-" + std::to_string(number) + "-" + std::to_string(std::random_device{}())) {}

double ScriptedPlayer::Pause(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
}

// Needs the id from the sign-up reply, so it is used from the Startup stage onwards.
std::string ScriptedPlayer::Own(const std::string& tail) const {
    return "/guests/" + std::to_string(id_) + tail;
}

// Sends nothing itself; the request goes out in a later Step, once wake_at_ is reached.
void ScriptedPlayer::Next(Stage stage, double pause_seconds) {
    stage_ = stage;
    wake_at_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(pause_seconds));
}

// route is the label for the statistics and path the real address: with placeholders in the label,
// all players share one row per route. A body gets the device fields added, and keyed adds a
// header with a number that rises with every such request.
void ScriptedPlayer::Send(const char* route, const std::string& method, const std::string& path,
                          std::optional<Json> body, Then then, bool keyed) {
    Engine::HttpRequest request;
    request.method = method;
    request.url = server_ + path;
    request.headers.emplace_back("accept", "application/json");
    if (!token_.empty()) request.headers.emplace_back("guest_token", token_);
    if (body) {
        // Every body carries the device fields, as the client's do.
        (*body)["device_uid"] = device_;
        (*body)["ip_address"] = "127.0.0.1\n";
        request.body = body->dump();
        request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    }
    if (keyed) {
        request.headers.emplace_back("Idempotency-Key",
                                     device_ + "-" + std::to_string(++requests_));
    }
    busy_ = true;
    auto started = Clock::now();
    std::string name = route;
    // The callback captures this, so the player has to outlive the request. The label, start time
    // and handler are copied because Send has returned by then.
    http_.Start(std::move(request), [this, name, started, then](Engine::HttpResponse reply) {
        busy_ = false;
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        // RouteStats counts status 0 as no reply, which makes it an error.
        long status = reply.HasReply() ? reply.status : 0;
        stats_.Record(name, status, ms);
        // With exceptions switched off, a body that is not JSON gives a discarded value; is_object
        // is false for it, so handlers that test this first skip the fields.
        Json parsed = Json::parse(reply.body, nullptr, false);
        then(status, parsed);
    });
}

void ScriptedPlayer::Step(Clock::time_point now) {
    // While a reply is pending, the stage and the stored ids belong to that request, so nothing
    // else may start.
    if (busy_ || Done() || now < wake_at_) return;
    switch (stage_) {
        case Stage::Guest:
            Send(
                "POST /guests", "POST", "/guests", Json::object(),
                [this](long s, const Json& b) {
                    // Nothing works without an id and a token, so sign-up is the one stage that
                    // repeats until it succeeds.
                    if (s != 200 || !b.is_object()) return Next(Stage::Guest, Pause(1, 2));
                    id_ = b.value("id", int64_t{0});
                    token_ = b.value("guest_token", std::string());
                    Next(Stage::Startup, Pause(0.1, 0.5));
                },
                true);
            break;
        case Stage::Startup:
            Send("GET /guests/{id}/startup", "GET", Own("/startup"), std::nullopt,
                 [this](long, const Json&) { Next(Stage::FreeCoins, Pause(0.2, 1)); });
            break;
        case Stage::FreeCoins:
            Send(
                "POST /guests/{id}/rewards/shop/redeem", "POST", Own("/rewards/shop/redeem"),
                Json::object(), [this](long, const Json&) { Next(Stage::Join, Pause(0.2, 1)); },
                true);
            break;
        case Stage::Join:
            Play();
            break;
        case Stage::Save: {
            // The duration is measured from the join reply, and the score follows from it. Pause
            // serves here as a random factor from 0.2 to 1: 3 s played with a factor of 0.5 gives
            // 40 * 3 * 0.5 = 60 points.
            double played = std::chrono::duration<double>(Clock::now() - joined_at_).count();
            Json body{{"match_id", match_id_},
                      {"score", static_cast<int64_t>(kPointsPerSecond * played * Pause(0.2, 1))},
                      {"match_duration", played}};
            Send(
                "POST /guests/{id}/matches/save", "POST", Own("/matches/save"), body,
                [this](long, const Json&) { AfterSave(); }, true);
            break;
        }
        case Stage::Results:
            Send("GET /guests/{id}/matches", "GET", Own("/matches"), std::nullopt,
                 [this](long, const Json&) { Next(Stage::Redeem, Pause(0.2, 1)); });
            break;
        case Stage::Redeem:
            Send(
                "PUT /guests/{id}/rewards/matches/redeemall", "PUT",
                Own("/rewards/matches/redeemall"), Json::object(),
                [this](long, const Json&) { Next(Stage::Purchase, Pause(0.2, 1)); }, true);
            break;
        case Stage::Purchase:
            Send(
                "POST /guests/{id}/products/{id}/payment", "POST", Own("/products/1/payment"),
                Json::object(),
                [this](long s, const Json& b) {
                    // Cleared on any failure, so an id from an earlier purchase cannot be paid
                    // again.
                    transaction_ = s == 200 && b.is_object()
                                       ? b.value("transaction_id", std::string())
                                       : std::string();
                    Next(transaction_.empty() ? Stage::Startup : Stage::Pay, Pause(0.5, 2));
                    // A day ends here when there is nothing to pay, and otherwise in Verify, so
                    // one trip through the stages costs exactly one day.
                    if (transaction_.empty()) --days_left_;
                },
                true);
            break;
        case Stage::Pay:
            Send("POST /checkout/{tid}/pay", "POST", "/checkout/" + transaction_ + "/pay",
                 std::nullopt, [this](long, const Json&) { Next(Stage::Verify, Pause(0.2, 1)); });
            break;
        case Stage::Verify:
            Send("GET /payment/{tid}/verification", "GET",
                 "/payment/" + transaction_ + "/verification", std::nullopt,
                 [this](long, const Json&) {
                     --days_left_;
                     Next(Stage::Startup, Pause(1, 3));
                 });
            break;
    }
}

void ScriptedPlayer::Play() {
    // Player number and round shift the choice, so neighbouring players start on different
    // templates: player 3 in round 0 gets index 3, template 22, and game 22 / 10 = 2.
    int64_t template_id = kTemplates[(number_ + round_) % std::size(kTemplates)];
    Json body{{"game_id", template_id / 10}, {"template_id", template_id}};
    Send(
        "POST /guests/{id}/matches/join", "POST", Own("/matches/join"), body,
        [this](long s, const Json& b) {
            // Counted for refused joins too; otherwise a player without coins would not reach the
            // end of the day.
            ++round_;
            if (s == 200 && b.is_object() && b.contains("match")) {
                match_id_ = b["match"].value("match_id", int64_t{0});
                joined_at_ = Clock::now();
                // The match is played: a few seconds of the real clock.
                return Next(Stage::Save, Pause(1, 4));
            }
            AfterSave();  // refused (no coins): on to the next round
        },
        true);
}

void ScriptedPlayer::AfterSave() {
    // round_ was raised before this call, so it is at least 1 and the day ends after rounds 4, 8,
    // 12 and so on.
    bool day_over = round_ % kRoundsPerDay == 0;
    Next(day_over ? Stage::Results : Stage::Join, Pause(0.3, 1.5));
}

}  // namespace Velmora::Load
