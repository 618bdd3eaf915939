#pragma once

#include <string>
#include <vector>

#include "client/backend/pipeline/reconnection_waiter.hpp"
#include "client/ui/popup.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/tasks/lifetime.hpp"
#include "engine/tasks/task_completion_source.hpp"

namespace Velmora {

namespace Engine {
class Text;
}

// The request pipeline's reconnection wait as the player sees it: a popup counting down to the
// next reachability check, in real time (the time scale does not slow it). Checks repeat without
// limit; every request waiting goes on together once one check reaches the backend, and the
// popup hides. One per process: the first instance registers itself as the pipeline's waiter
// and starts hidden; later instances destroy themselves.
class InternetCheckerPopup : public Popup, public ReconnectionWaiter {
  public:
    static constexpr const char* kCountdownText = "Trying to reconnect in {0}...";

    static InternetCheckerPopup* Instance() { return instance_.Get(); }

    void SetErrorDescription(Engine::Text* description) { _errorDescription = description; }
    void SetWaitTimeBetweenTries(int seconds) { _waitTimeBetweenTries = seconds; }
    int WaitTimeBetweenTries() const { return _waitTimeBetweenTries; }

    // Completes once the backend can be reached again. A call while a wait is running joins it.
    Engine::Task<> CheckForInternet() override;

    bool IsInternetBack() const { return _isInternetBack; }
    std::size_t Waiting() const { return waiting_.size(); }
    std::string Description() const;

    // "Trying to reconnect in {0}..." with the number in place of {0}.
    static std::string CountdownText(int seconds);

    void Awake() override;
    void OnDestroy() override;

  protected:
    std::string LogTitle() const override { return "Connection lost"; }

  private:
    static Engine::Task<> RunCycles(InternetCheckerPopup* self);
    // One countdown of the wait time, rewriting the number as each whole second passes.
    static Engine::Task<> CountDown(InternetCheckerPopup* self);
    void ShowCountdown(int seconds);
    void ReleaseWaiting();

    static Engine::SceneSingleton<InternetCheckerPopup> instance_;
    Engine::Text* _errorDescription = nullptr;
    int _waitTimeBetweenTries = 5;
    bool _isInternetBack = true;
    bool cycling_ = false;
    std::vector<Engine::TaskCompletionSource<>> waiting_;
    Engine::Lifetime lifetime_;
};

}  // namespace Velmora
