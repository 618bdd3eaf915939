/*
 * Writes prefixed log lines to stderr and, while one is open, to a file. Info, Warning and Error
 * all go through Write, which shares one static state with the setters. The mutex guards the file
 * and the stderr flag and keeps lines from different threads whole; the error count is atomic and
 * needs no lock.
 */
#include "engine/log/log.hpp"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace Velmora::Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool toStderr = true;
    std::atomic<int> errors{0};
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(Log::Level level) {
    switch (level) {
        case Log::Level::Info:
            return "[info] ";
        case Log::Level::Warning:
            return "[warning] ";
        case Log::Level::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(Level::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(Level::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(Level::Error, message);
}

void Log::Write(Level level, std::string_view message) {
    LogState& state = State();
    // Counted whatever the outputs are, so it rises even with stderr off and no file.
    if (level == Level::Error) ++state.errors;
    std::lock_guard lock(state.mutex);
    if (state.toStderr) {
        std::cerr << Prefix(level) << message << '\n';
    }
    if (state.file.is_open()) {
        state.file << Prefix(level) << message << '\n';
        // Flushed per line, so entries already written survive a crash of the process.
        state.file.flush();
    }
}

void Log::SetFile(const std::filesystem::path& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file.is_open()) state.file.close();
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    state.file.open(path, std::ios::app);
    if (!state.file.is_open()) {
        // Goes straight to stderr because Write would lock the mutex already held here.
        std::cerr << "[warning] cannot open log file " << path.string() << '\n';
    }
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().toStderr = enabled;
}

int Log::ErrorCount() {
    return State().errors.load();
}

}  // namespace Velmora::Engine
