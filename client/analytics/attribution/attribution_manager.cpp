/*
 * Passes the app token and the reported events to the current attribution service. Start hands
 * over whatever _appToken holds at that moment, so SetAppToken has to come first. TrackEvent is
 * static and uses no state of the component.
 */
#include "client/analytics/attribution/attribution_manager.hpp"

#include "engine/log/log.hpp"
#include "engine/services/attribution/attribution_service.hpp"

namespace Velmora {

using Engine::AttributionEvent;
using Engine::AttributionService;

void AttributionManager::Start() {
    AttributionService::Current().Initialize(_appToken, Engine::AttributionEnvironment::Sandbox);
}

void AttributionManager::TrackEvent(
    const std::string& token,
    const std::vector<std::pair<std::string, std::string>>& partnerParameters) {
    if (token.empty()) {
        Engine::Log::Warning("Attribution event without a token not reported");
        return;
    }
    AttributionEvent event(token);
    for (const auto& [name, value] : partnerParameters) event.AddPartnerParameter(name, value);
    AttributionService::Current().TrackEvent(event);
}

}  // namespace Velmora
