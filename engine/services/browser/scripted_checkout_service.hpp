#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/browser/browser_service.hpp"

namespace Velmora::Engine {

// Headless and auto-play runs: plays the player's part on a checkout page over HTTP.
// It reads the page, finds the POST form for its step and submits it; `Close` does nothing,
// like a player who leaves the page alone.
class ScriptedCheckoutService : public BrowserService {
  public:
    enum class Step { Pay, Cancel, Close };

    explicit ScriptedCheckoutService(Step step) : step_(step) {}
    Task<std::string> Open(std::string url) override;

    static std::optional<Step> ParseStep(std::string_view text);
    // The absolute address of the POST form whose action ends in `suffix`, resolved against
    // the page's address; empty when there is none or it points at another origin.
    static std::string FormAction(std::string_view html, std::string_view pageUrl,
                                  std::string_view suffix);

  private:
    Step step_;
};

}  // namespace Velmora::Engine
