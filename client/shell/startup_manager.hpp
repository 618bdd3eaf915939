#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class GeoChecker;

// From launch to a usable menu: location check, choice of account (stored registered
// account, stored guest, or a new guest), start-up data, recovery save of a match an
// earlier run left unfinished, the first-run menu tutorial, then the ready flag. Also
// restores a guest after a log-out.
class StartupManager : public Engine::Component {
  public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr const char* kWrongCountryMessage = "Not a in valid country, please retry";
    static constexpr const char* kGuestCreationMessage =
        "Couldn't create a new guest account, please retry.";
    static constexpr const char* kLostConnectionMessage =
        "Lost connection to the server. Please retry.";
    static constexpr const char* kKeyStoreMessage =
        "Couldn't read the saved account from this device, please retry.";

    void SetGeoChecker(GeoChecker* geoChecker) { _geoChecker = geoChecker; }
    // Called at start, beside the location check (the ads service comes with tournament entry).
    static void SetAdsInitializer(std::function<void()> initialize);

    void CheckValidGeoloc();
    // Fire-and-forget; may be entered again from a retry.
    void StartupApp();
    void NotifyWrongCountry();
    void NotifyError(const std::string& message);
    // -1 for the registered account of the stored access token, else a guest id;
    // absent when no guest could be fetched or created.
    Engine::Task<std::optional<int>> GetAccountID();
    Engine::Task<bool> GetStartUpInfo(int accountID);
    Engine::Task<> CheckLastMatch();
    void CheckAppTutorial();
    // Leaves the guest in AccountManager; on failure shows the popup whose closing runs `retry`.
    Engine::Task<> CreateGuestAccount(std::function<void()> retry);
    void OnNewGuestAccountHandler();

    bool StartupFinished() const { return _startupFinished; }

    void Start() override;
    void Awake() override;
    void OnApplicationQuit() override;

  private:
    Engine::Task<> RunStartupApp();
    Engine::Task<> RestoreGuestAfterLogout();

    GeoChecker* _geoChecker = nullptr;
    bool _startupFinished = false;
    bool restoringGuest_ = false;
};

}  // namespace Velmora
