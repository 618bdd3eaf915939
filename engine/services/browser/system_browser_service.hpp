#pragma once

#include "engine/services/browser/browser_service.hpp"

namespace Velmora::Engine {

// Windowed play: the player's own browser, through SDL's open-URL call.
class SystemBrowserService : public BrowserService {
  public:
    Task<std::string> Open(std::string url) override;
};

}  // namespace Velmora::Engine
