#pragma once

#include <string>
#include <vector>

#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

// Opens a web page (a checkout, a link) outside the app. Credentials and payments stay
// in the page: nothing of the app's session is added to the address.
class BrowserService {
  public:
    virtual ~BrowserService() = default;
    // Empty when the page was opened (or its scripted step done); otherwise the reason.
    virtual Task<std::string> Open(std::string url) = 0;

    // The app's service; the recording one until another is set.
    static BrowserService& Current();
    // Not owned; null returns to the built-in one.
    static void SetCurrent(BrowserService* service);
};

// For tests: remembers each address and opens nothing.
class RecordingBrowserService : public BrowserService {
  public:
    Task<std::string> Open(std::string url) override;
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace Velmora::Engine
