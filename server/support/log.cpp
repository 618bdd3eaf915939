#include "server/support/log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace Velmora::Server {
namespace {

std::atomic<bool> g_enabled{true};
std::mutex g_mutex;

void Write(std::string_view tag, std::string_view message) {
    if (!g_enabled.load()) return;
    std::string line;
    line.reserve(message.size() + 32);
    line.append(tag).append(" ").append(message).append("\n");
    std::lock_guard lock(g_mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void Log::Info(std::string_view message) {
    Write("<color=white>[info]</color>", message);
}
void Log::Warning(std::string_view message) {
    Write("<color=orange>[warning]</color>", message);
}
void Log::Error(std::string_view message) {
    Write("<color=red>[error]</color>", message);
}
void Log::SetEnabled(bool enabled) {
    g_enabled.store(enabled);
}

}  // namespace Velmora::Server
