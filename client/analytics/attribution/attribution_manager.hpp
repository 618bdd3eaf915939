#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"

namespace Velmora {

// Starts the attribution service with the app's token in the sandbox environment, and
// reports moments to it.
class AttributionManager : public Engine::Component {
  public:
    void SetAppToken(std::string token) { _appToken = std::move(token); }

    // Fire-and-forget; an empty token is not reported.
    static void TrackEvent(
        const std::string& token,
        const std::vector<std::pair<std::string, std::string>>& partnerParameters = {});

    void Start() override;

  private:
    std::string _appToken;
};

}  // namespace Velmora
