/*
 * Writes each attribution event as one JSON line at the end of a file, stamped with the UTC time
 * and the environment given to Initialize. Events are accepted in any state; Initialize only
 * changes what is recorded as the environment.
 */
#include "engine/services/attribution/json_lines_attribution_service.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder within the second: 12345 ms since the epoch leaves 345.
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis.count()));
    return text;
}

}  // namespace

void JsonLinesAttributionService::Initialize(const std::string& appToken,
                                             AttributionEnvironment environment) {
    environment_ = environment;
    initialized_ = true;
    Log::Info(std::string("Attribution started (") +
              (environment == AttributionEnvironment::Sandbox ? "sandbox" : "production") +
              (appToken.empty() ? ", no app token)" : ")"));
}

void JsonLinesAttributionService::TrackEvent(const AttributionEvent& event) {
    nlohmann::json line{{"token", event.token}};
    // Starting from an empty object writes {} rather than null when there are no parameters. A
    // repeated name keeps its last value.
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& [name, value] : event.partnerParameters) parameters[name] = value;
    line["partner_parameters"] = parameters;
    if (initialized_) {
        line["environment"] =
            environment_ == AttributionEnvironment::Sandbox ? "sandbox" : "production";
    } else {
        line["environment"] = nullptr;
    }
    line["time"] = UtcNow();
    std::ofstream out(file_, std::ios::app);
    out << line.dump() << '\n';
    // Flushing first brings buffered write errors into the check below, which also catches a
    // failed open. Only the first failure is logged.
    out.flush();
    if (!out && !warned_) {
        warned_ = true;
        Log::Warning("Attribution events cannot be written to " + file_.string());
    }
}

}  // namespace Velmora::Engine
