#pragma once

#include <functional>
#include <stdexcept>

#include "engine/tasks/task.hpp"

namespace Velmora::Testing {

// Runs what the engine loop runs for networking, frame after frame: the main
// HttpClient's Pump and the main scheduler's phases (time from the OS clock),
// until `done` holds. False when the cap (a guard against a hung test, not a
// measurement) ran out first.
bool RunFramesUntil(const std::function<bool()>& done, double capSeconds = 60);

// Runs frames until the task has ended and hands back its result.
template <class T>
T RunToEnd(Engine::Task<T>& task, double capSeconds = 60) {
    if (!RunFramesUntil([&] { return task.IsDone(); }, capSeconds)) {
        throw std::runtime_error("the task did not end in time");
    }
    return std::move(task.Result());
}

inline void RunToEnd(Engine::Task<>& task, double capSeconds = 60) {
    if (!RunFramesUntil([&] { return task.IsDone(); }, capSeconds)) {
        throw std::runtime_error("the task did not end in time");
    }
    task.Result();
}

}  // namespace Velmora::Testing
