#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

namespace Engine {
class GameObject;
}

// A web page in the player's own browser, with an in-app popup over the menu while it is open.
// There is no page-to-app channel, so the popup closes on the player's Close or when its poll
// (`closeWhen`, one request at a time, every 2 s of real time) says so; then the callback runs
// once. Only https, or http to a loopback host, is opened, and nothing is added to the address.
class BrowserPopup : public Engine::Component {
  public:
    using CloseWhen = std::function<Engine::Task<bool>()>;
    static constexpr double kPollSeconds = 2.0;
    static constexpr const char* kText =
        "Complete the payment in your browser, then come back here.";

    static BrowserPopup* Instance() { return instance_.Get(); }

    void SetWindow(Engine::GameObject* window) { _window = window; }

    // Ignored while a window is open. A refused address logs "Page error: " and closes at once.
    void DisplayWindow(std::string url, bool backButtonEnabled,
                       std::function<void()> callbackOnClose, CloseWhen closeWhen = {});
    // Opens the address with no popup.
    void DisplayNormalWindow(std::string url);
    void OpenAgain();
    void Close();
    bool IsOpen() const { return open_; }
    bool BackButtonEnabled() const { return backButtonEnabled_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static bool Allowed(const std::string& url);
    Engine::Task<> OpenPage(std::string url);
    Engine::Task<> Poll(CloseWhen closeWhen, int window);

    Engine::GameObject* _window = nullptr;
    std::string url_;
    std::function<void()> callback_;
    bool open_ = false;
    int window_ = 0;  // which window a poll belongs to
    bool backButtonEnabled_ = false;
    bool _needAccessToken = false;  // never: no token or account id goes into an address
    static Engine::SceneSingleton<BrowserPopup> instance_;
};

}  // namespace Velmora
