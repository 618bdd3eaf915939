#pragma once

#include <string>

#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

namespace Engine {
class Text;
}

// Music, sound effects and vibration switches, the language list, the legal and support
// links and the version. Closing it writes the preferences to disk at once.
class SettingsPopup : public Popup {
  public:
    void SetParts(Engine::Text* version, Engine::GameObject* settingsDisplayed) {
        _version = version;
        _settingsDisplayed = settingsDisplayed;
    }

    void Hide() override;
    // The in-app web view is not built yet: the system browser shows the page.
    void OpenWebPage(const std::string& url);
    void OpenNormalWebPage(const std::string& url);

    // "Velmora 1.2.0-d" in a development build, "-p" otherwise.
    static std::string VersionLabel(bool isDev);
    // The backend's page: <backend>/pages/<name>.
    static std::string PageUrl(const std::string& name);

    void OnEnable() override;

  private:
    Engine::Task<> OpenPage(std::string url);

    Engine::Text* _version = nullptr;
    Engine::GameObject* _settingsDisplayed = nullptr;
};

}  // namespace Velmora
