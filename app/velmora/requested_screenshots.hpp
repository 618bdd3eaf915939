#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace Velmora::Engine {
class Renderer;
}

namespace Velmora::App {

// Pictures asked for by name while a run goes on (the account steps' popups, the settings
// walk-through), saved as DIR/<name>.png after the next drawn frame's UI. Each name is
// pictured once per run.
class RequestedScreenshots {
  public:
    explicit RequestedScreenshots(std::filesystem::path folder);

    // Asks for the picture; true once it is saved (or could not be, which is logged), so
    // the caller goes on either way.
    bool Take(const std::string& name);
    // A picture waits for the next drawn frame (asked before drawing).
    bool IsDue() const { return !pending_.empty(); }
    // Called once a frame after the UI is drawn.
    void TakeDue(Engine::Renderer& renderer);
    int Taken() const { return static_cast<int>(done_.size()); }

  private:
    std::filesystem::path folder_;
    std::set<std::string> pending_;
    std::set<std::string> done_;
};

}  // namespace Velmora::App
