#pragma once

#include <optional>
#include <string>

#include "client/backend/pipeline/response.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class ReconnectionWaiter;
class SessionCredentials;

// Whether a request is the token renewal itself: a renewal never starts a
// renewal of its own, so it can never wait on itself or nest.
// SingleAttempt: one try, no wait for the network and no renewal (a log-out must never hang).
enum class RequestKind { Normal, TokenRenewal, SingleAttempt };

// The one road to the backend: builds each attempt (base address + path, the
// default headers, the JSON body with the device fields), sends it, retries once,
// renews an expired access token and replays, waits for the network after a
// failed connection, and hands back the raw reply. Main thread only.
class DatabaseManager {
  public:
    // Attempts per request: the first try and one retry.
    static constexpr int _numberOfRetries = 2;
    static constexpr double kAttemptTimeoutSeconds = 15.0;
    static constexpr double kPauseBetweenAttemptsSeconds = 0.5;

    DatabaseManager() = delete;

    // `path` starts with "/" and is appended to the base address as is;
    // `requestBody` is a JSON object's text, or absent.
    static Engine::Task<Response> SendRequest(std::string method, std::string path,
                                              std::optional<std::string> requestBody,
                                              bool ignoreFailState,
                                              RequestKind kind = RequestKind::Normal);

    static std::optional<std::string> GetServerUrl();
    // The device's public address from the IP-echo service, untrimmed; absent
    // when the lookup fails.
    static Engine::Task<std::optional<std::string>> GetIP();

    // Wiring, done once at start-up (and by tests).
    static void SetCredentials(SessionCredentials* credentials);
    // Null selects the built-in headless waiter.
    static void SetReconnectionWaiter(ReconnectionWaiter* waiter);
    // Absent: the scheme, host and port of the base address, with path "/".
    static void SetIpEchoUrl(std::optional<std::string> url);
    static std::string IpEchoUrl();
    static void SetDeviceUid(std::optional<std::string> uid);
    static std::string DeviceUid();
    // Tests shorten the per-attempt time-out; the default is kAttemptTimeoutSeconds.
    static void SetAttemptTimeout(double seconds);

    // True when a 401 reply's error ("error" or "message") says the access token has
    // expired (any letter case). Nothing else a reply carries (names, descriptions) counts.
    static bool SaysTokenExpired(long status, std::string_view body);
    // Whether the guest's own credential goes with a request to this path.
    static bool NeedsGuestToken(std::string_view path);
};

}  // namespace Velmora
