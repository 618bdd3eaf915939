/*
 * Brings the client up inside an engine and, when asked, watches the run until the menu can be
 * used. Install checks the options, creates the platform services and makes them current, sets up
 * the key store and backend address, adds its frame hooks and finally loads the first scene. From
 * then on WatchFrame runs once a frame: it closes error popups in headless runs and ends a
 * quitWhenReady run with a ready line or a time-out. The menu's state comes from the session
 * manager and from loading bar events, kept in a static flag because the handler is a free
 * function.
 */
#include "client/shell/client_startup.hpp"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/keystore_manager.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "client/backend/pipeline/device_identity.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/compliance/location/geo_checker.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/shell/client_scenes.hpp"
#include "client/ui/error_popup.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/url_policy.hpp"
#include "engine/services/attribution/json_lines_attribution_service.hpp"
#include "engine/services/browser/scripted_checkout_service.hpp"
#include "engine/services/browser/system_browser_service.hpp"
#include "engine/services/haptics/haptics_service.hpp"
#include "engine/services/location/configured_location_service.hpp"
#include "engine/services/location/geoclue_location_service.hpp"
#include "engine/services/location/make_desktop_location_service.hpp"
#include "engine/services/secure_store/make_key_store.hpp"

namespace Velmora {

using Engine::Log;

namespace {

// A function-local static shared by the event handler that writes it and IsMenuUsable, which reads
// it. It starts false, so the menu is not usable before a first loading bar event.
bool& LoadingBarClosed() {
    static bool closed = false;
    return closed;
}

void OnLoadingBar(bool shown) {
    SessionManager* session = SessionManager::Instance();
    // Hiding the bar counts only if the session is ready at that moment; a bar that closes earlier
    // leaves the flag false, and showing the bar again clears it.
    LoadingBarClosed() = !shown && session && session->IsSessionReady();
}

// Requests as the pipeline logs them: one "<METHOD> <url>" line each, whatever the
// number of attempts.
int CountLoggedRequests(const std::filesystem::path& logFile, std::uintmax_t offset) {
    std::ifstream in(logFile);
    if (!in) return 0;
    // Skips what earlier runs wrote: with a log of 5000 bytes at launch, reading starts at byte
    // 5000.
    in.seekg(static_cast<std::streamoff>(offset));
    int count = 0;
    std::string line;
    while (std::getline(in, line)) {
        for (const char* method : {"<color=cyan>GET http", "<color=cyan>POST http",
                                   "<color=cyan>PUT http", "<color=cyan>DELETE http"}) {
            if (line.find(method) != std::string::npos) {
                ++count;
                // Stops at the first matching method, so one line adds at most 1 to the count.
                break;
            }
        }
    }
    return count;
}

}  // namespace

// Owns the platform services that the engine's global accessors point to. Those accessors hold
// plain pointers, so this object has to live as long as anyone may use them.
struct ClientStartup::Services {
    std::unique_ptr<Engine::LocationService> location;
    std::unique_ptr<Engine::JsonLinesAttributionService> attribution;
    Engine::RecordingHapticsService haptics;
    std::unique_ptr<Engine::BrowserService> browser;

    explicit Services(bool logHaptics) : haptics(logHaptics) {}
    ~Services() {
        // What a run felt, also when each effect was not logged (headless).
        Engine::Log::Info("Haptics: " + std::to_string(haptics.Played().size()) +
                          " effects played");
        // The current pointers are cleared in the destructor's body, before the members they point
        // to are destroyed.
        Engine::LocationService::SetCurrent(nullptr);
        Engine::AttributionService::SetCurrent(nullptr);
        Engine::HapticsService::SetCurrent(nullptr);
        Engine::BrowserService::SetCurrent(nullptr);
    }
};

// Constructor and destructor are defined here because Services is complete only in this file, and
// the unique_ptr needs the full type to delete it.
ClientStartup::ClientStartup() = default;
ClientStartup::~ClientStartup() = default;

// Options are checked before any service is created, so a bad address or bad coordinates return
// false with nothing made current. The hooks added further down capture this object, which must
// therefore outlive the engine's frames.
bool ClientStartup::Install(Engine::Engine& engine, const ClientStartupOptions& options,
                            std::string& error) {
    options_ = options;
    // Taken first, so that both ready_ms and the time-out include the time Install itself needs.
    launched_ = std::chrono::steady_clock::now();
    std::error_code ignored;
    logOffset_ = std::filesystem::file_size(options.dataDir / "velmora.log", ignored);
    // Without a log file yet the size call fails and returns no usable size; counting then starts
    // at the beginning of the file.
    if (ignored) logOffset_ = 0;

    for (const auto& [option, url] :
         {std::pair{"--server", options.serverUrl}, std::pair{"--geocoder", options.geocoderUrl}}) {
        // Both addresses are optional; one that was not given is not checked, and its default
        // applies.
        if (!url) continue;
        if (auto refusal = Engine::UrlPolicy::Refusal(*url)) {
            error = std::string(option) + " " + *url + ": " + *refusal;
            return false;
        }
    }
    std::optional<Engine::LocationReading> coordinates;
    if (options.location) {
        coordinates = Engine::ConfiguredLocationService::ParseCoordinates(*options.location);
        // A malformed --location is an error and does not fall back to the settings file, which is
        // read only when the option is absent.
        if (!coordinates) {
            error = "--location needs LAT,LON in decimal degrees, e.g. 48.85,2.35";
            return false;
        }
    } else {
        coordinates = Engine::ConfiguredLocationService::ReadSettingsFile(
            options.dataDir / Engine::ConfiguredLocationService::kSettingsFileName);
    }
    services_ = std::make_unique<Services>(!options.headless);
    // Given coordinates win; else the desktop's location service (never headless).
    services_->location = Engine::MakeDesktopLocationService(coordinates, options.headless);
    // Warns only when neither source of a position is there: no coordinates given or stored, and
    // the service created is not the GeoClue one.
    if (!coordinates && !dynamic_cast<Engine::GeoClueLocationService*>(services_->location.get())) {
        Log::Warning(std::string("No location: pass --location LAT,LON or write ") +
                     Engine::ConfiguredLocationService::kSettingsFileName + " in the data folder");
    }
    services_->attribution = std::make_unique<Engine::JsonLinesAttributionService>(
        options.dataDir / Engine::JsonLinesAttributionService::kFileName);
    Engine::LocationService::SetCurrent(services_->location.get());
    Engine::AttributionService::SetCurrent(services_->attribution.get());
    Engine::HapticsService::SetCurrent(&services_->haptics);
    // Headless, nobody is at a browser: the scripted checkout presses Pay (or what auto-play
    // asks for) on the page.
    if (options.headless || options.checkout) {
        // In a headless run without a checkout option the step is "pay". A word that ParseStep
        // does not know also ends up as Pay, through value_or below.
        const auto step =
            Engine::ScriptedCheckoutService::ParseStep(options.checkout.value_or("pay"));
        services_->browser = std::make_unique<Engine::ScriptedCheckoutService>(
            step.value_or(Engine::ScriptedCheckoutService::Step::Pay));
    } else {
        services_->browser = std::make_unique<Engine::SystemBrowserService>();
    }
    Engine::BrowserService::SetCurrent(services_->browser.get());

    auto keyStore = Engine::MakeKeyStore(options.preferSystemKeyStore, options.dataDir, &error);
    // The reason was written to error by MakeKeyStore, which receives it directly.
    if (!keyStore) return false;
    KeystoreManager::SetStore(std::move(keyStore));
    DatabaseManager::SetDeviceUid(DeviceIdentity::ForInstallation(options.dataDir));
    if (options.serverUrl) EnvironmentConfig::OverrideServerUrl(*options.serverUrl);
    GeoChecker::SetGeocoderUrl(options.geocoderUrl);
    // Loads the texts only if no locale is there yet, so tables loaded before Install are kept.
    if (Engine::Localization::Main().AvailableLocales().empty()) {
        Engine::Localization::Main().Load(Engine::Localization::DefaultDirectory());
    }

    // HTTP replies are handled here, on the engine's frame, and so make no progress while no
    // frames run.
    engine.AddPhaseHook(Engine::FramePhase::PlatformEvents,
                        [] { Engine::HttpClient::Main().Pump(); });
    // A desktop location service takes its replies in small steps, once a frame.
    engine.AddPhaseHook(Engine::FramePhase::PlatformEvents,
                        [this] { services_->location->Poll(); });
    // Runs in the housekeeping phase, separate from the platform events phase in which replies and
    // location updates are taken in.
    engine.AddPhaseHook(Engine::FramePhase::Housekeeping, [this] { WatchFrame(); });
    EventManager::Get<GameEvent::OnToggleLoadingBar>().Subscribe(
        Engine::EventHandler<bool>(&OnLoadingBar));

    // The scenes have to be registered before the load below, which finds the first one by name.
    RegisterClientScenes();
    Engine::SceneManager::LoadAsync(kInitialisationScene);
    return true;
}

// The session is asked again here because the flag only remembers how things stood when the bar
// closed; a session that is gone or no longer ready makes the menu unusable.
bool ClientStartup::IsMenuUsable() const {
    SessionManager* session = SessionManager::Instance();
    return session && session->IsSessionReady() && LoadingBarClosed();
}

// Computes the elapsed time and the request count anew at each call; WatchFrame keeps its first
// result. An ordered JSON object keeps the keys in the order they are set, and without an account
// the id is null and is_guest false.
std::string ClientStartup::ReadyLine() const {
    auto elapsed = std::chrono::steady_clock::now() - launched_;
    nlohmann::ordered_json line;
    line["ready_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    line["requests"] = CountLoggedRequests(options_.dataDir / "velmora.log", logOffset_);
    const auto& account = AccountManager::Instance().CurrentAccount;
    line["account_id"] =
        account ? nlohmann::ordered_json(account->id) : nlohmann::ordered_json(nullptr);
    line["is_guest"] = account ? account->IsGuestAccount : false;
    return line.dump();
}

// Handles two separate matters in each frame: the error popup of a headless run, then the end of a
// quitWhenReady run. The second part stops for good once reported_ is set, so Quit is asked for
// once and only one result is printed.
void ClientStartup::WatchFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (options_.headless && ErrorPopup::IsShowing()) {
        if (!popupSince_) popupSince_ = now;
        // With the default of 2 seconds, a popup first seen at 10.0 s is closed in the first frame
        // at or after 12.0 s. Clearing the start time gives the next popup its full wait.
        if (now - *popupSince_ >= std::chrono::duration<double>(options_.popupRetrySeconds)) {
            popupSince_.reset();
            ErrorPopup::Close();
        }
    } else {
        // A popup that went away by itself restarts the wait for a later one.
        popupSince_.reset();
    }
    if (!options_.quitWhenReady || reported_) return;
    if (IsMenuUsable()) {
        // Measured when the menu became usable, even if the run goes on for a picture.
        if (readyLine_.empty()) readyLine_ = ReadyLine();
        // While the gate holds the run back, this return also skips the time-out below, which
        // therefore applies only in frames where the menu is not usable.
        if (quitGate_ && !quitGate_()) return;
        reported_ = true;
        // Written with endl, so the line is flushed before the application is told to quit.
        std::cout << readyLine_ << std::endl;
        Engine::Application::Quit();
        return;
    }
    if (now - launched_ >= std::chrono::duration<double>(options_.timeoutSeconds)) {
        reported_ = true;
        exitCode_ = kTimedOut;
        // The last popup's message is added to the error output when there is one, as a hint at
        // what kept the menu from opening.
        std::string popup = ErrorPopup::LastMessage();
        std::cerr << "velmora: the menu was not ready after " << options_.timeoutSeconds << " s"
                  << (popup.empty() ? std::string() : "; last popup: " + popup)
                  << " (see velmora.log in the data folder)\n";
        Engine::Application::Quit();
    }
}

}  // namespace Velmora
