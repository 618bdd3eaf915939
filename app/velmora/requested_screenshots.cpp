/*
 * Names move from a pending set to a done set: Take queues a name and is polled until it returns
 * true, while TakeDue saves the queue and empties it.
 */
#include "app/velmora/requested_screenshots.hpp"

#include <system_error>
#include <utility>

#include "engine/log/log.hpp"
#include "engine/render/renderer.hpp"

namespace Velmora::App {

RequestedScreenshots::RequestedScreenshots(std::filesystem::path folder)
    : folder_(std::move(folder)) {
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
}

bool RequestedScreenshots::Take(const std::string& name) {
    if (done_.contains(name)) return true;
    pending_.insert(name);
    return false;
}

void RequestedScreenshots::TakeDue(Engine::Renderer& renderer) {
    for (const std::string& name : pending_) {
        const std::filesystem::path file = folder_ / (name + ".png");
        if (renderer.SaveScreenshot(file)) {
            Engine::Log::Info("Screenshot saved: " + file.string());
        } else {
            Engine::Log::Error("Screenshot not saved: " + file.string());
        }
        // A failed save counts as done too; otherwise the next Take would queue the name again.
        done_.insert(name);
    }
    pending_.clear();
}

}  // namespace Velmora::App
