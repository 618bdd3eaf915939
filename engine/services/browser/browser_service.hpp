#pragma once

#include <string>
#include <vector>

namespace Velmora::Engine {

// Opens web pages outside the app.
class BrowserService {
  public:
    virtual ~BrowserService() = default;
    virtual void OpenUrl(const std::string& url) = 0;

    // The desktop browser in a windowed run, a recorder headless; until another is set.
    static BrowserService& Current();
    // Not owned; null returns to the built-in one.
    static void SetCurrent(BrowserService* service);
};

// Keeps and logs every address instead of opening it (headless runs, tests).
class RecordingBrowserService : public BrowserService {
  public:
    void OpenUrl(const std::string& url) override;
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

// The system's browser through SDL_OpenURL.
class SdlBrowserService : public BrowserService {
  public:
    void OpenUrl(const std::string& url) override;
};

}  // namespace Velmora::Engine
