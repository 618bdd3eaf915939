/*
 * Joins a tag and a message into one line, then passes it to the sink, if one is set, and to
 * stderr, unless that is switched off. Turning stderr off leaves the sink working.
 */
#include "server/support/log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace Velmora::Server {
namespace {

std::atomic<bool> g_enabled{true};
std::mutex g_mutex;
std::function<void(std::string_view)> g_sink;

void Write(std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(message.size() + 32);
    line.append(tag).append(" ").append(message).append("\n");
    // Held across both outputs so lines from different threads don't mix; a sink must therefore
    // not log or call SetSink itself.
    std::lock_guard lock(g_mutex);
    if (g_sink) g_sink(line);
    if (g_enabled.load()) std::fwrite(line.data(), 1, line.size(), stderr);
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

void Log::SetSink(std::function<void(std::string_view line)> sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

}  // namespace Velmora::Server
