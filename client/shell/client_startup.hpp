#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Velmora {
namespace Engine {
class Engine;
}

struct ClientStartupOptions {
    std::filesystem::path dataDir;
    bool headless = false;
    // The desktop's key store when a Secret Service answers; else secrets.json in dataDir.
    bool preferSystemKeyStore = false;
    // Base address of the backend; absent: the EnvironmentConfig asset's.
    std::optional<std::string> serverUrl;
    // "LAT,LON"; absent: the data folder's location settings.
    std::optional<std::string> location;
    // Reverse geocoder address; absent: the backend's origin + "/reverse".
    std::optional<std::string> geocoderUrl;
    bool quitWhenReady = false;
    double timeoutSeconds = 60.0;
    // Headless runs close an error popup after this many seconds, as a player pressing
    // retry would.
    double popupRetrySeconds = 2.0;
    // What the scripted checkout does ("pay", "cancel", "close") when it plays the player's
    // part: always headless, and in a window when set (an auto-play run).
    std::optional<std::string> checkout;
};

// Wires the client into an engine: platform services, the backend address, the scenes,
// the HTTP pump, and the first scene's load. With quitWhenReady it watches for the
// usable menu and ends the run with a ready line (or after the time-out).
class ClientStartup {
  public:
    static constexpr int kTimedOut = 3;

    ClientStartup();
    ~ClientStartup();
    ClientStartup(const ClientStartup&) = delete;
    ClientStartup& operator=(const ClientStartup&) = delete;

    // False with the reason for options that cannot be used.
    bool Install(Engine::Engine& engine, const ClientStartupOptions& options, std::string& error);
    // 0, or kTimedOut when the menu never became usable in time.
    int ExitCode() const { return exitCode_; }
    // Session ready and the loading bar closed.
    bool IsMenuUsable() const;

    // With quitWhenReady: the run ends only once this also holds (a picture still to take).
    void SetQuitGate(std::function<bool()> gate) { quitGate_ = std::move(gate); }

    // {"ready_ms":…,"requests":…,"account_id":…,"is_guest":…}
    std::string ReadyLine() const;

  private:
    void WatchFrame();

    struct Services;
    std::unique_ptr<Services> services_;
    ClientStartupOptions options_;
    std::chrono::steady_clock::time_point launched_;
    std::uintmax_t logOffset_ = 0;
    std::optional<std::chrono::steady_clock::time_point> popupSince_;
    std::function<bool()> quitGate_;
    std::string readyLine_;
    bool reported_ = false;
    int exitCode_ = 0;
};

}  // namespace Velmora
