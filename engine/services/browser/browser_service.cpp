/*
 * Keeps one process-wide browser pointer that SetCurrent stores and Current reads on each call.
 * While it is null, Current answers with a function-local recorder built on first use.
 */
#include "engine/services/browser/browser_service.hpp"

namespace Velmora::Engine {
namespace {

BrowserService*& CurrentService() {
    static BrowserService* current = nullptr;
    return current;
}

}  // namespace

BrowserService& BrowserService::Current() {
    static RecordingBrowserService builtIn;
    BrowserService* current = CurrentService();
    return current ? *current : builtIn;
}

void BrowserService::SetCurrent(BrowserService* service) {
    CurrentService() = service;
}

Task<std::string> RecordingBrowserService::Open(std::string url) {
    opened_.push_back(std::move(url));
    co_return std::string();
}

}  // namespace Velmora::Engine
