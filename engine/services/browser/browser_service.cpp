#include "engine/services/browser/browser_service.hpp"

#include <SDL.h>

#include "engine/core/application.hpp"
#include "engine/log/log.hpp"

namespace Velmora::Engine {

namespace {

BrowserService* current = nullptr;

}  // namespace

BrowserService& BrowserService::Current() {
    if (current) return *current;
    static RecordingBrowserService recorder;
    static SdlBrowserService desktop;
    if (Application::IsHeadless()) return recorder;
    return desktop;
}

void BrowserService::SetCurrent(BrowserService* service) {
    current = service;
}

void RecordingBrowserService::OpenUrl(const std::string& url) {
    opened_.push_back(url);
    Log::Info("Browser: " + url);
}

void SdlBrowserService::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Browser: cannot open " + url + ": " + SDL_GetError());
    } else {
        Log::Info("Browser: opened " + url);
    }
}

}  // namespace Velmora::Engine
