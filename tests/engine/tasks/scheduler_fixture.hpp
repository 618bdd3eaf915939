#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora::Engine {

// Drives the main scheduler like the engine loop does, at 60 frames a second with a time
// scale of our choosing, and keeps a journal of what the coroutines under test did.
class SchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        Scheduler::Main().Clear();
        Scheduler::Main().BeginFrame(0.0, 0.0, 0);
    }
    void TearDown() override {
        Scheduler::Main().Clear();
        Log::SetStderrEnabled(true);
    }

    // One frame: clock, physics steps, frame waiters, end of frame.
    void Frame(int physicsSteps = 0) {
        Scheduler& scheduler = Scheduler::Main();
        ++frame_;
        scaled_ += timeScale_ / 60.0;
        scheduler.BeginFrame(scaled_, static_cast<double>(frame_) / 60.0, frame_);
        for (int step = 0; step < physicsSteps; ++step) {
            journal_.push_back("step");
            scheduler.RunPhysicsStepWaiters();
        }
        journal_.push_back("update");
        scheduler.RunFrameWaiters();
        journal_.push_back("late");
        scheduler.RunEndOfFrameWaiters();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // The journal without the loop's own entries.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const auto& entry : journal_) {
            if (entry != "step" && entry != "update" && entry != "late") events.push_back(entry);
        }
        return events;
    }

    std::uint64_t frame_ = 0;
    double scaled_ = 0.0;
    double timeScale_ = 1.0;
    std::vector<std::string> journal_;
};

// Records its own destruction, to show which coroutine frames were unwound.
struct Guard {
    std::vector<std::string>* journal;
    std::string name;
    ~Guard() { journal->push_back("~" + name); }
};

}  // namespace Velmora::Engine
