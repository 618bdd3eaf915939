#pragma once

#include <filesystem>
#include <string>

namespace Velmora {

// The attribution service's tokens for the app-wide moments, read from the content
// folder (analytics/AttributionEventName.json) on first use.
class AttributionEventName {
  public:
    AttributionEventName() = delete;

    static std::string AppOpenEvent;
    static std::string SessionStartEvent;
    static std::string SessionEndEvent;
    static std::string RegisterUserEvent;
    static std::string LoginEvent;
    static std::string LogoutEvent;
    static std::string TutorialSkipEvent;
    static std::string RewardReceivedEvent;
    static std::string CashoutRequestedEvent;
    static std::string CashoutCompletedEvent;
    static std::string PurchaseAttemptEvent;
    static std::string PurchaseSuccessfulEvent;
    // The app's own token at the service.
    static std::string AppToken;

    // Reads the tokens (once; later calls do nothing). False when the file is unusable:
    // the tokens then stay empty.
    static bool Load();
    static bool LoadFrom(const std::filesystem::path& file);
};

}  // namespace Velmora
