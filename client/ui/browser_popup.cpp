/*
 * Opens a web page in the player's browser and manages the in-app window that waits beside it.
 * DisplayWindow stores the address and callback, shows the window and starts OpenPage, plus Poll
 * when a closeWhen is given. The player's Close and a poll that answers true both end in Close,
 * which runs the callback. window_ goes up by one at each Close, so a poll can tell whether its
 * own window is still the current one.
 */
#include "client/ui/browser_popup.hpp"

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/net/url_policy.hpp"
#include "engine/services/browser/browser_service.hpp"
#include "engine/tasks/awaitables.hpp"

namespace Velmora {

Engine::SceneSingleton<BrowserPopup> BrowserPopup::instance_;

void BrowserPopup::Awake() {
    instance_.Claim(*this);
    if (_window) _window->SetActive(false);
}

void BrowserPopup::OnDisable() {
    StopAllCoroutines();
}

void BrowserPopup::OnDestroy() {
    StopAllCoroutines();
    callback_ = nullptr;
    instance_.Release(*this);
}

bool BrowserPopup::Allowed(const std::string& url) {
    if (auto refusal = Engine::UrlPolicy::Refusal(url)) {
        Engine::Log::Error("Page error: " + *refusal);
        return false;
    }
    return true;
}

void BrowserPopup::DisplayWindow(std::string url, bool backButtonEnabled,
                                 std::function<void()> callbackOnClose, CloseWhen closeWhen) {
    if (open_) return;
    open_ = true;
    url_ = std::move(url);
    backButtonEnabled_ = backButtonEnabled;
    callback_ = std::move(callbackOnClose);
    // open_ and callback_ are already set here, because Close returns at once while open_ is
    // false; a refused address therefore still runs the callback.
    if (!Allowed(url_)) {
        Close();
        return;
    }
    if (_window) _window->SetActive(true);
    StartCoroutine(OpenPage(url_));
    if (closeWhen) StartCoroutine(Poll(std::move(closeWhen), window_));
}

void BrowserPopup::DisplayNormalWindow(std::string url) {
    if (Allowed(url)) StartCoroutine(OpenPage(std::move(url)));
}

void BrowserPopup::OpenAgain() {
    if (open_) StartCoroutine(OpenPage(url_));
}

void BrowserPopup::Close() {
    if (!open_) return;
    open_ = false;
    // The poll sees the window closed and ends by itself; it may be the caller.
    ++window_;
    if (_window) _window->SetActive(false);
    // Moved out before the call, so a callback that opens a new window can store its own without
    // having it wiped.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
}

// A page that does not open keeps the popup, so the player can open it again or close.
Engine::Task<> BrowserPopup::OpenPage(std::string url) {
    std::string error = co_await Engine::BrowserService::Current().Open(std::move(url));
    if (!error.empty()) Engine::Log::Error("Page error: " + error);
}

Engine::Task<> BrowserPopup::Poll(CloseWhen closeWhen, int window) {
    while (window == window_) {
        co_await Engine::RealSeconds(kPollSeconds);
        if (window != window_) co_return;
        const bool done = co_await closeWhen();
        // The window may have closed during the request: a poll started with 3 then finds window_
        // at 4 and leaves the newer window alone.
        if (done && window == window_) Close();
    }
}

}  // namespace Velmora
