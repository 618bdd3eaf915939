#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

#include "app/velmora-tool/load/route_stats.hpp"
#include "engine/net/http_client.hpp"

namespace Velmora::Load {

// One player's day, request by request: a new guest, start-up, free coins, the templates,
// joins and plausible saves across the coin tournaments, results, redemptions and a sandbox
// purchase; then the next day (start-up again) until its days are used up. One request in
// flight at a time, each bounded by the client's time-out.
class ScriptedPlayer {
  public:
    using Clock = std::chrono::steady_clock;

    ScriptedPlayer(int number, std::string server, Engine::HttpClient& http, RouteStats& stats,
                   int days);

    // Sends the next request when nothing is in flight and the player's pause is over.
    void Step(Clock::time_point now);
    bool Busy() const { return busy_; }
    bool Done() const { return days_left_ == 0; }

  private:
    enum class Stage {
        Guest,
        Startup,
        FreeCoins,
        Join,
        Save,
        Results,
        Redeem,
        Purchase,
        Pay,
        Verify,
    };
    using Then = std::function<void(long status, const nlohmann::json& body)>;

    void Send(const char* route, const std::string& method, const std::string& path,
              std::optional<nlohmann::json> body, Then then, bool keyed = false);
    void Next(Stage stage, double pause_seconds);
    double Pause(double low, double high);
    std::string Own(const std::string& tail) const;

    void Play();
    void AfterSave();

    int number_;
    std::string server_;
    Engine::HttpClient& http_;
    RouteStats& stats_;
    std::mt19937 random_;
    int days_left_;
    Stage stage_ = Stage::Guest;
    bool busy_ = false;
    Clock::time_point wake_at_{};
    int64_t id_ = 0;
    std::string token_;
    std::string device_;
    int round_ = 0;
    int64_t match_id_ = 0;
    Clock::time_point joined_at_{};
    std::string transaction_;
    int64_t requests_ = 0;
};

}  // namespace Velmora::Load
