#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Velmora::Engine {

enum class AttributionEnvironment { Sandbox, Production };

// One reported moment: the service's token for it and optional partner parameters.
struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void AddPartnerParameter(std::string name, std::string value) {
        partnerParameters.emplace_back(std::move(name), std::move(value));
    }
    std::string token;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
};

// The attribution and marketing-analytics service. Reporting is fire-and-forget.
class AttributionService {
  public:
    virtual ~AttributionService() = default;
    virtual void Initialize(const std::string& appToken, AttributionEnvironment environment) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;

    // The service the client reports to; one that drops everything until one is set.
    static AttributionService& Current();
    // Not owned; null returns to the dropping stand-in.
    static void SetCurrent(AttributionService* service);
};

}  // namespace Velmora::Engine
