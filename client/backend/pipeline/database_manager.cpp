/*
 * Carries a backend request from method and path to raw reply, handling retries, token renewal and
 * waits for the network on the way. SendRequest hands over to FetchRequest, which settles the
 * address, body and idempotency key once and then loops over the attempts, building the headers
 * afresh in each. The functions share one PipelineState without locking; the Set functions fill
 * it, so wiring belongs before the first request.
 */
#include "client/backend/pipeline/database_manager.hpp"

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "client/backend/pipeline/device_identity.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/backend/pipeline/headless_reconnection_waiter.hpp"
#include "client/backend/pipeline/session_credentials.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/url_policy.hpp"
#include "engine/tasks/awaitables.hpp"

namespace Velmora {
namespace {

using Engine::HttpError;
using Engine::HttpRequest;
using Engine::HttpResponse;
using Engine::Log;

// The credentials and waiter pointers are borrowed: nothing here deletes them, so the objects must
// outlive their use or be replaced by null first. lastKnownIp is written by a successful GetIP and
// is BuildBody's fallback when a later look-up fails.
struct PipelineState {
    SessionCredentials* credentials = nullptr;
    ReconnectionWaiter* waiter = nullptr;
    std::optional<std::string> ipEchoUrl;
    std::optional<std::string> deviceUid;
    std::optional<std::string> lastKnownIp;
    double attemptTimeout = DatabaseManager::kAttemptTimeoutSeconds;
};

PipelineState& State() {
    static PipelineState state;
    return state;
}

// Chosen anew on each call, so a newly set waiter takes effect at the next failed connection,
// while requests already waiting stay with the old one.
ReconnectionWaiter& Waiter() {
    static HeadlessReconnectionWaiter headless;
    return State().waiter ? *State().waiter : headless;
}

std::string Cyan(const std::string& text) {
    return "<b><color=cyan>" + text + "</color></b>";
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Matches a fragment, not the whole text, so "Token is expired by 5m" counts as well.
bool MentionsExpiry(std::string_view text) {
    return Lower(text).find("token is expired") != std::string::npos;
}

// One value for every attempt of one request, so the backend applies it once.
std::string NewIdempotencyKey() {
    unsigned char bytes[16] = {};
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        // getrandom may return fewer bytes than asked for, so the loop goes on from where the last
        // call stopped.
        ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    static const char digits[] = "0123456789abcdef";
    std::string key;
    for (unsigned char byte : bytes) {
        key += digits[byte >> 4];
        key += digits[byte & 15];
    }
    return key;
}

// The body the backend gets: the caller's fields plus the two device fields,
// each added only when the caller's body has no field of that name. A GET
// without a body of its own sends none (and looks nothing up).
Engine::Task<std::optional<std::string>> BuildBody(const std::string& method,
                                                   const std::optional<std::string>& callerBody,
                                                   bool& refused) {
    // Both "no body needed" and "body unusable" return an absent value; this flag is what lets
    // FetchRequest send the first and stop at the second.
    refused = false;
    if (!callerBody && method == "GET") co_return std::nullopt;
    nlohmann::json body = nlohmann::json::object();
    if (callerBody) {
        // The false argument makes a syntax error yield a discarded value instead of an exception.
        // Valid JSON that is not an object, such as an array, is turned away too, since the device
        // fields need an object to go into.
        body = nlohmann::json::parse(*callerBody, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            Log::Error("Request body is not a JSON object; request not sent");
            refused = true;
            co_return std::nullopt;
        }
    }
    if (!body.contains("ip_address")) {
        auto ip = co_await DatabaseManager::GetIP();
        // Falls back from the fresh look-up to the last one that worked, then to an empty string,
        // so a failed look-up does not stop the request.
        body["ip_address"] = ip ? *ip : State().lastKnownIp.value_or("");
    }
    if (!body.contains("device_uid")) body["device_uid"] = DatabaseManager::DeviceUid();
    co_return body.dump();
}

// Runs once per attempt and reads the tokens at that moment, which is how a replay after Renew
// carries the new access token. Moving this out of the loop would resend the expired one.
HttpRequest BuildAttempt(const std::string& method, const std::string& url, const std::string& path,
                         const std::optional<std::string>& body,
                         const std::string& idempotencyKey) {
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = body;
    request.timeoutSeconds = State().attemptTimeout;
    request.headers.emplace_back("accept", "application/json");
    if (auto* credentials = State().credentials) {
        if (auto token = credentials->CurrentAccessToken())
            request.headers.emplace_back("access_token", *token);
        if (DatabaseManager::NeedsGuestToken(path)) {
            if (auto guestToken = credentials->CurrentGuestToken();
                guestToken && !guestToken->empty()) {
                request.headers.emplace_back("guest_token", *guestToken);
            }
        }
    }
    request.headers.emplace_back("Connection", "close");
    if (body) request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    if (!idempotencyKey.empty()) request.headers.emplace_back("Idempotency-Key", idempotencyKey);
    return request;
}

// Without credentials there is nothing to renew, and false makes FetchRequest give up on an
// expired token instead of replaying it.
Engine::Task<bool> Renew() {
    auto* credentials = State().credentials;
    if (!credentials) co_return false;
    co_return co_await credentials->RenewAccessToken();
}

// Sets the status alone and leaves the other fields at their defaults, unlike FetchRequest's own
// result, which starts with an empty text as its body.
Response Absent(long status = 0) {
    Response response;
    response.status = status;
    return response;
}

Engine::Task<Response> FetchRequest(std::string method, std::string path,
                                    std::optional<std::string> requestBody, bool ignoreFailState,
                                    RequestKind kind) {
    auto base = DatabaseManager::GetServerUrl();
    if (!base) {
        Log::Error("No backend address; " + method + " " + path + " not sent");
        co_return Absent();
    }
    const std::string url = *base + path;
    Log::Info(Cyan(method + " " + url));

    bool refused = false;
    auto body = co_await BuildBody(method, requestBody, refused);
    if (refused) co_return Absent();
    // Made before the loop so that a retry repeats the same key: an attempt that timed out may
    // already have been applied by the backend. A GET gets an empty key, for which BuildAttempt
    // adds no header.
    const std::string idempotencyKey = method == "GET" ? std::string() : NewIdempotencyKey();

    Response result;
    result.responseData = std::string();
    const int attempts = kind == RequestKind::SingleAttempt ? 1 : DatabaseManager::_numberOfRetries;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const bool last = attempt == attempts;
        HttpResponse reply = co_await Engine::HttpClient::Main().Send(
            BuildAttempt(method, url, path, body, idempotencyKey));

        if (reply.HasReply()) {
            Log::Info(Cyan(std::to_string(reply.status) + " " + path));
            result.status = reply.status;
            result.responseData = std::move(reply.body);
            const bool ok = reply.IsSuccess();
            // Tested before ignoreFailState, so callers that want failure bodies still get a
            // renewal and a replay when an attempt is left.
            if (DatabaseManager::SaysTokenExpired(result.status, *result.responseData)) {
                if (kind == RequestKind::TokenRenewal) {
                    Log::Error("Token renewal refused: " + path);
                    co_return Absent(result.status);
                }
                // A renewal now could not be used: no attempt is left to replay.
                if (last) break;
                // A successful renewal uses up the one retry: attempt 1 gets the 401, the token is
                // renewed, and attempt 2 goes out after the 0.5 s pause. SingleAttempt does not
                // reach this line, as its first attempt is also its last.
                if (!co_await Renew()) co_return Absent(result.status);
            } else if (ok || ignoreFailState) {
                // With ignoreFailState a failing status is returned at once, without a retry.
                // Otherwise a 404 or 500 matches no branch here and goes on to the pause and the
                // next attempt.
                result.success = ok;
                co_return result;
            }
        } else if (reply.error == HttpError::Connection) {
            Log::Error("HTTP Request Error : <b>" + reply.errorMessage + "</b>");
            if (MentionsExpiry(reply.errorMessage)) {
                // The renewal's result is not looked at: the next attempt, if one is left, goes
                // out either way.
                if (kind == RequestKind::Normal) co_await Renew();
            } else if (kind != RequestKind::SingleAttempt) {
                // The headless waiter comes back only once the backend is reachable, and this wait
                // also follows a failed last attempt, so the request can stay suspended for as
                // long as the outage lasts.
                co_await Waiter().CheckForInternet();
            }
        } else if (reply.error == HttpError::Timeout || reply.error == HttpError::Cancelled) {
            Log::Error("Request Timeout Error : <b>" + reply.errorMessage + "</b>");
        } else {
            // Errors other than a lost connection, a time-out or a cancellation end the request
            // without a retry.
            Log::Error("HTTP Request Error : <b>" + reply.errorMessage + "</b> (" + path + ")");
            co_return Absent();
        }
        if (!last) co_await Engine::MonotonicSeconds(DatabaseManager::kPauseBetweenAttemptsSeconds);
    }
    // Reached when the attempts run out. The result keeps the last reply that did arrive: a 500
    // followed by a time-out still reports status 500 and its body.
    result.success = false;
    co_return result;
}

}  // namespace

Engine::Task<Response> DatabaseManager::SendRequest(std::string method, std::string path,
                                                    std::optional<std::string> requestBody,
                                                    bool ignoreFailState, RequestKind kind) {
    // The later comparisons with "GET" are case-sensitive; "get" would otherwise be given a body
    // and an idempotency key.
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    co_return co_await FetchRequest(std::move(method), std::move(path), std::move(requestBody),
                                    ignoreFailState, kind);
}

std::optional<std::string> DatabaseManager::GetServerUrl() {
    return EnvironmentConfig::ServerUrl();
}

Engine::Task<std::optional<std::string>> DatabaseManager::GetIP() {
    std::string url = IpEchoUrl();
    if (url.empty()) co_return std::nullopt;
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = State().attemptTimeout;
    // Goes straight to the HTTP client, so the look-up is a single try without tokens or retries,
    // bounded by the same attempt time-out.
    auto reply = co_await Engine::HttpClient::Main().Send(std::move(request));
    if (!reply.IsSuccess()) {
        Log::Warning("IP lookup failed; sending the last known address");
        co_return std::nullopt;
    }
    // Must come before the return, which moves the body out.
    State().lastKnownIp = reply.body;
    co_return std::move(reply.body);
}

void DatabaseManager::SetCredentials(SessionCredentials* credentials) {
    State().credentials = credentials;
}

void DatabaseManager::SetReconnectionWaiter(ReconnectionWaiter* waiter) {
    State().waiter = waiter;
}

void DatabaseManager::SetIpEchoUrl(std::optional<std::string> url) {
    State().ipEchoUrl = std::move(url);
}

std::string DatabaseManager::IpEchoUrl() {
    // An override holding an empty string is returned as it is, and GetIP then skips the look-up.
    if (State().ipEchoUrl) return *State().ipEchoUrl;
    auto base = GetServerUrl();
    if (!base) return {};
    auto origin = Engine::UrlPolicy::Origin(*base);
    return origin.empty() ? origin : origin + "/";
}

void DatabaseManager::SetDeviceUid(std::optional<std::string> uid) {
    State().deviceUid = std::move(uid);
}

std::string DatabaseManager::DeviceUid() {
    return State().deviceUid ? *State().deviceUid : DeviceIdentity::Uid();
}

void DatabaseManager::SetAttemptTimeout(double seconds) {
    State().attemptTimeout = seconds;
}

bool DatabaseManager::SaysTokenExpired(long status, std::string_view body) {
    if (status != 401) return false;
    // A body that is not JSON parses to a discarded value, which fails the object test, so an HTML
    // error page with status 401 starts no renewal.
    auto reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object()) return false;
    for (const char* field : {"error", "message"}) {
        auto found = reply.find(field);
        if (found != reply.end() && found->is_string() &&
            MentionsExpiry(found->get_ref<const std::string&>())) {
            return true;
        }
    }
    return false;
}

// "/guests/7" and "/accounts/guests/7" need the token; "/accounts/7" and
// "/accounts/guests/7/passwordreset" do not.
bool DatabaseManager::NeedsGuestToken(std::string_view path) {
    if (path.starts_with("/guests/")) return true;
    return path.starts_with("/accounts/guests/") &&
           path.find("/passwordreset") == std::string_view::npos;
}

}  // namespace Velmora
