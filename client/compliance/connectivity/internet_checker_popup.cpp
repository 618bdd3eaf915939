#include "client/compliance/connectivity/internet_checker_popup.hpp"

#include <cmath>

#include "client/backend/pipeline/backend_reachability.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

using namespace Engine;

Engine::SceneSingleton<InternetCheckerPopup> InternetCheckerPopup::instance_;

void InternetCheckerPopup::Awake() {
    if (!instance_.Claim(*this)) return;
    DatabaseManager::SetReconnectionWaiter(this);
    GetGameObject().SetActive(false);
}

void InternetCheckerPopup::OnDestroy() {
    Popup::OnDestroy();
    if (Instance() != this) return;
    instance_.Release(*this);
    DatabaseManager::SetReconnectionWaiter(nullptr);
    lifetime_.End();
    // Nothing will check for them any more: they try again (and wait without a popup).
    ReleaseWaiting();
}

std::string InternetCheckerPopup::CountdownText(int seconds) {
    std::string text = kCountdownText;
    text.replace(text.find("{0}"), 3, std::to_string(seconds));
    return text;
}

std::string InternetCheckerPopup::Description() const {
    return _errorDescription ? _errorDescription->GetText() : std::string();
}

void InternetCheckerPopup::ShowCountdown(int seconds) {
    if (_errorDescription) _errorDescription->SetText(CountdownText(seconds));
}

Task<> InternetCheckerPopup::CheckForInternet() {
    TaskCompletionSource<> back;
    waiting_.push_back(back);
    // One cycle serves every request: a second countdown would fight the first over the text.
    if (!cycling_) {
        cycling_ = true;
        _isInternetBack = false;
        ShowCountdown(_waitTimeBetweenTries);
        Show();
        Scheduler::Main().Spawn(RunCycles(this), lifetime_);
    }
    co_await back;
}

Task<> InternetCheckerPopup::RunCycles(InternetCheckerPopup* self) {
    // Also when the scheduler drops this loop, the next failure must start a new one; but the
    // popup may be gone by then.
    struct CycleFlag {
        InternetCheckerPopup* popup;
        LifetimeRef alive;
        ~CycleFlag() {
            if (alive.IsAlive()) popup->cycling_ = false;
        }
    } flag{self, self->lifetime_};
    Log::Warning("<color=orange>Backend unreachable: checking again every " +
                 std::to_string(self->_waitTimeBetweenTries) + " s</color>");
    while (true) {
        co_await CountDown(self);
        // The 0 stays on screen for at least the frame of the check, even a kept answer.
        co_await NextFrame();
        if (co_await BackendReachability::IsBackendReachable()) break;
        self->ShowCountdown(self->_waitTimeBetweenTries);
    }
    Log::Info("<color=lime>Backend reachable again</color>");
    self->_isInternetBack = true;
    self->cycling_ = false;
    self->Hide();
    self->ReleaseWaiting();
}

Task<> InternetCheckerPopup::CountDown(InternetCheckerPopup* self) {
    const double wait = self->_waitTimeBetweenTries;
    const double start = Time::UnscaledTime();
    int shown = self->_waitTimeBetweenTries;
    double elapsed = 0;
    while (elapsed < wait) {
        co_await NextFrame();
        elapsed = Time::UnscaledTime() - start;
        // Whole seconds left, rounded up: the wait time at first, 0 when the check runs.
        int left = static_cast<int>(std::ceil(std::max(0.0, wait - elapsed)));
        if (left != shown) {
            shown = left;
            self->ShowCountdown(left);
        }
    }
}

void InternetCheckerPopup::ReleaseWaiting() {
    // Taken out first: a request that fails again at once starts a fresh wait.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& source : waiting) source.SetValue();
}

}  // namespace Velmora
