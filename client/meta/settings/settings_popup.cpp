/*
 * Shows the version when enabled, flushes the preferences on closing and opens web pages through
 * the browser service, in a coroutine so that the click handler does not wait for the result.
 */
#include "client/meta/settings/settings_popup.hpp"

#include "client/backend/pipeline/environment_config.hpp"
#include "engine/core/application.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/services/browser/browser_service.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

std::string SettingsPopup::VersionLabel(bool isDev) {
    return "Velmora " + std::string(Engine::Application::Version()) + "-" + (isDev ? "d" : "p");
}

std::string SettingsPopup::PageUrl(const std::string& name) {
    return EnvironmentConfig::ServerUrl().value_or("") + "/pages/" + name;
}

void SettingsPopup::OnEnable() {
    const EnvironmentConfig* config = EnvironmentConfig::Get();
    // Without a config the label gets the "-p" ending.
    if (_version) _version->SetText(VersionLabel(config && config->isDev));
}

void SettingsPopup::Hide() {
    Engine::PreferenceStore::Main().FlushIfDirty();
    Popup::Hide();
}

void SettingsPopup::OpenWebPage(const std::string& url) {
    OpenNormalWebPage(url);
}

void SettingsPopup::OpenNormalWebPage(const std::string& url) {
    StartCoroutine(OpenPage(url));
}

// The url is taken by value because the coroutine may still need it after OpenNormalWebPage has
// returned.
Engine::Task<> SettingsPopup::OpenPage(std::string url) {
    const std::string error = co_await Engine::BrowserService::Current().Open(std::move(url));
    // An empty result counts as success; a failure is logged and not shown to the player.
    if (!error.empty()) Engine::Log::Warning("Page not opened: " + error);
}

}  // namespace Velmora
