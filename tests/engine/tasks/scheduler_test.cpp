/*
 * Steps the main scheduler frame by frame and checks when waiting coroutines and posted calls
 * resume. The fixture's Frame sets the clocks and then runs the physics, frame and end-of-frame
 * phases in that order, and the journal records what ran between them. Within the frame phase,
 * coroutines and posted calls share one order of registration, and a wait begun during a phase is
 * left for that phase's next run. Delays are counted in whole frames of 1/60 s, on the scaled, the
 * real or the steady clock.
 */
#include "engine/tasks/scheduler.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/tasks/awaitables.hpp"
#include "tests/engine/tasks/scheduler_fixture.hpp"

namespace Velmora::Engine {
namespace {

using Journal = std::vector<std::string>;

// The tests call helpers like this one without Spawn and drop the returned task: the body runs to
// its wait at once, and the scheduler keeps the suspended frame.
Task<> AfterNextFrame(Journal& journal, std::string name) {
    co_await NextFrame();
    journal.push_back(name);
}

Task<> AfterEndOfFrame(Journal& journal, std::string name) {
    co_await EndOfFrame();
    journal.push_back(name);
}

Task<> AfterPhysicsStep(Journal& journal, std::string name) {
    co_await PhysicsStep();
    journal.push_back(name);
}

// Resumes once a frame with the frame it resumed in, `count` times.
Task<> EveryFrame(Journal& journal, std::string name, const std::uint64_t& frame, int count) {
    // The frame number is read through a reference at each resumption. A copy would repeat the
    // number that was current at the call.
    for (int i = 0; i < count; ++i) {
        co_await NextFrame();
        journal.push_back(name + "@" + std::to_string(frame));
    }
}

class TasksSchedulerOrder : public SchedulerTest {};

TEST_F(TasksSchedulerOrder, WaitersOfOnePhaseResumeInRegistrationOrder) {
    AfterNextFrame(journal_, "first");
    // Registered between two coroutines to show that a posted call takes its turn among them and
    // is not run in a batch of its own.
    Scheduler::Main().Post([this] { journal_.push_back("posted"); });
    AfterNextFrame(journal_, "second");
    AfterNextFrame(journal_, "third");
    Frame();
    EXPECT_EQ(Events(), (Journal{"first", "posted", "second", "third"}));
}

TEST_F(TasksSchedulerOrder, PhasesFollowTheFrame) {
    // Registered in a different order from the one expected, so the result can only come from the
    // order of the phases.
    AfterEndOfFrame(journal_, "end of frame");
    AfterNextFrame(journal_, "next frame");
    AfterPhysicsStep(journal_, "physics");
    Frame(/*physicsSteps=*/1);
    EXPECT_EQ(journal_,
              (Journal{"step", "physics", "update", "next frame", "late", "end of frame"}));
}

TEST_F(TasksSchedulerOrder, AWaitBegunDuringAPhaseEndsInTheNextOccurrenceOfThatPhase) {
    auto twoFrameEnds = [](Journal& j, const std::uint64_t& frame) -> Task<> {
        co_await EndOfFrame();
        j.push_back("first end @" + std::to_string(frame));
        co_await EndOfFrame();
        j.push_back("second end @" + std::to_string(frame));
    };
    auto stepPerStep = [](Journal& j) -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await PhysicsStep();
            j.push_back("pop " + std::to_string(i));
        }
    };
    // Takes the counter to 1, so the next three frames are 2, 3 and 4.
    Frame();
    twoFrameEnds(journal_, frame_);
    stepPerStep(journal_);
    // Two physics steps give "pop 0" and "pop 1", the next frame has none, and "pop 2" waits for
    // the step in frame 4. The second end-of-frame wait begins in frame 2's last phase and must
    // hold until frame 3.
    Frame(/*physicsSteps=*/2);
    Frame(/*physicsSteps=*/0);
    Frame(/*physicsSteps=*/1);
    EXPECT_EQ(Events(), (Journal{"pop 0", "pop 1", "first end @2", "second end @3", "pop 2"}));
}

TEST_F(TasksSchedulerOrder, NextFrameAwaitedBeforeThisFramesPhaseWaitsForTheNextFrame) {
    Frame();
    // Frame 2 has begun; this is "Update", before the frame waiters run.
    Scheduler::Main().BeginFrame(2 / 60.0, 2 / 60.0, 2);
    // BeginFrame was called directly to stop in the middle of a frame, so the fixture's counter
    // and clock are brought into line by hand. The later Frames call then goes on with frames 3
    // and 4.
    ++frame_;
    scaled_ = 2 / 60.0;
    EveryFrame(journal_, "loop", frame_, 2);
    // The wait was begun in frame 2, so frame 2's own phase must pass it over.
    Scheduler::Main().RunFrameWaiters();
    EXPECT_TRUE(Events().empty());
    Frames(2);
    EXPECT_EQ(Events(), (Journal{"loop@3", "loop@4"}));
}

TEST_F(TasksSchedulerOrder, PostedCallsRunAtTheNextFramePhaseEvenFromOtherThreads) {
    Scheduler& scheduler = Scheduler::Main();
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    // The inner call is posted while the phase is running. It has to wait for the next run, or a
    // call that keeps posting itself would hold up the frame for ever.
    scheduler.Post([&] {
        journal_.push_back("outer");
        scheduler.Post([&] { journal_.push_back("posted from a posted call"); });
    });
    std::thread worker([&] { scheduler.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining guarantees that the worker's call is queued before the phase runs. The thread id it
    // records must be the main thread's, since posting hands over the work and not the thread.
    worker.join();
    EXPECT_TRUE(Events().empty()) << "a posted call ran before the frame phase";

    // Posts run in the frame phase even without a new frame: I/O completions drained earlier
    // in the same frame resume there.
    scheduler.RunFrameWaiters();
    EXPECT_EQ(Events(), Journal{"outer"});
    EXPECT_EQ(ranOn, mainThread);
    Frame();
    EXPECT_EQ(Events(), (Journal{"outer", "posted from a posted call"}));
}

TEST_F(TasksSchedulerOrder, AFailingPostedCallIsLoggedAndTheRestStillRun) {
    const int before = Log::ErrorCount();
    // The exception is caught around this call alone, so the one posted after it still gets its
    // turn in the same phase.
    Scheduler::Main().Post([] { throw std::runtime_error("reply handler broke"); });
    Scheduler::Main().Post([this] { journal_.push_back("after"); });
    Frame();
    EXPECT_EQ(Log::ErrorCount() - before, 1);
    EXPECT_EQ(Events(), Journal{"after"});
}

TEST_F(TasksSchedulerOrder, APhaseRunFromInsideAPhaseIsRefusedAndLogged) {
    // Resumes inside the frame phase and tries to run two phases from there. Both attempts are
    // refused with one error each, and the coroutine itself continues.
    auto misuse = [](Journal& j) -> Task<> {
        co_await NextFrame();
        Scheduler::Main().RunFrameWaiters();
        Scheduler::Main().RunEndOfFrameWaiters();
        j.push_back("went on");
    };
    AfterNextFrame(journal_, "other");
    misuse(journal_);
    // Still queued when the misuse happens. A nested run would have resumed it before "went on"
    // was written.
    AfterNextFrame(journal_, "later");
    const int before = Log::ErrorCount();
    Frame();
    EXPECT_EQ(Events(), (Journal{"other", "went on", "later"}));
    EXPECT_EQ(Log::ErrorCount() - before, 2);
}

class TasksSchedulerTime : public SchedulerTest {
  protected:
    // Frames until `wait` resumes, counted from the frame it was awaited in.
    template <class MakeWait>
    int FramesUntilResumed(MakeWait makeWait, int limit = 1000) {
        bool resumed = false;
        // The factory is passed as a parameter, so it is kept in the coroutine's frame. Calling it
        // inside the coroutine makes the delay start at the await, and a result of 1 means the
        // very next frame.
        auto waiting = [](MakeWait make, bool& flag) -> Task<> {
            co_await make();
            flag = true;
        };
        Task<> task = waiting(makeWait, resumed);
        for (int frames = 1; frames <= limit; ++frames) {
            Frame();
            if (resumed) return frames;
        }
        Scheduler::Main().Clear();  // the wait refers to our locals
        return -1;
    }
};

TEST_F(TasksSchedulerTime, ADelayResumesOnTheFirstFrameAtOrAfterItsExpiry) {
    struct Case {
        double seconds;
        int frames;
    };
    // A delay rounds up to whole frames: 0.020 s is 1.2 frames and takes 2, 0.050 s is 3, and
    // 1.0001 s is 60.006 and takes 61. Zero and negative delays still wait for one frame.
    const Case cases[] = {{0.0, 1}, {-1.0, 1}, {1.0 / 60.0, 1}, {0.010, 1}, {0.020, 2},  {0.050, 3},
                          {0.1, 6}, {0.5, 30}, {1.0, 60},       {2.0, 120}, {1.0001, 61}};
    // Such a sum can differ by a rounding error from the clock of the frame it should meet, and
    // that must not cost a frame: 0.1 s has to stay at 6.
    Frames(7);  // start away from zero so deadlines are sums, as in a running game
    for (const Case& c : cases) {
        EXPECT_EQ(FramesUntilResumed([&] { return Seconds(c.seconds); }), c.frames)
            << "Seconds(" << c.seconds << ")";
        EXPECT_EQ(FramesUntilResumed([&] { return RealSeconds(c.seconds); }), c.frames)
            << "RealSeconds(" << c.seconds << ")";
    }
}

TEST_F(TasksSchedulerTime, ScaledSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    struct Case {
        double timeScale;
        int scaledFrames;  // -1: never within the limit
        int realFrames;
    };
    // At scale 0.5 a frame adds 1/120 s of game time, so one second takes 120 frames. At scale 0
    // that clock stands still, and the search gives up after its limit of 400 frames.
    const Case cases[] = {{1.0, 60, 60}, {0.5, 120, 60}, {2.0, 30, 60}, {0.0, -1, 60}};
    for (const Case& c : cases) {
        timeScale_ = c.timeScale;
        EXPECT_EQ(FramesUntilResumed([] { return Seconds(1.0); }, 400), c.scaledFrames)
            << "scale " << c.timeScale;
        EXPECT_EQ(FramesUntilResumed([] { return RealSeconds(1.0); }, 400), c.realFrames)
            << "scale " << c.timeScale;
    }
}

TEST_F(TasksSchedulerTime, ScaleChangesWhileWaitingCountOnlyTheGameTimeThatPassed) {
    bool resumed = false;
    auto wait = [](bool& flag) -> Task<> {
        co_await Seconds(0.5);
        flag = true;
    };
    Task<> task = wait(resumed);
    Frames(15);  // 0.25 s of game time
    timeScale_ = 0.0;
    Frames(600);  // paused: ten real seconds change nothing
    EXPECT_FALSE(resumed);
    timeScale_ = 1.0;
    // 15 + 14 frames make 29/60 s, just short of the half second. The 30th unpaused frame
    // completes it.
    Frames(14);
    EXPECT_FALSE(resumed);
    Frame();
    EXPECT_TRUE(resumed);
}

TEST_F(TasksSchedulerTime, MonotonicSecondsIgnoresTheEngineClocks) {
    // An hour of engine time goes by in a few frames; a steady-clock wait of an hour does not end.
    bool resumed = false;
    auto wait = [](bool& flag, double seconds) -> Task<> {
        co_await MonotonicSeconds(seconds);
        flag = true;
    };
    Task<> longWait = wait(resumed, 3600.0);
    // Five jumps of 1000 s take both engine clocks to 5000 s, past the 3600 s asked for, while
    // hardly any steady time goes by.
    for (int i = 1; i <= 5; ++i) {
        Scheduler::Main().BeginFrame(i * 1000.0, i * 1000.0, static_cast<std::uint64_t>(i));
        Scheduler::Main().RunFrameWaiters();
    }
    EXPECT_FALSE(resumed);

    bool shortDone = false;
    Task<> shortWait = wait(shortDone, 0.0);
    // Frame uses the fixture's own counters, so the engine clocks fall back from 5000 s to 1/60 s
    // here. A wait on the steady clock is not disturbed by that.
    Frame();
    EXPECT_TRUE(shortDone);
}

TEST_F(TasksSchedulerTime, UntilChecksOncePerFrameAndGoesOnAtOnceWhenAlreadyTrue) {
    int checks = 0;
    int readyAt = 4;
    auto wait = [](int& calls, const int& ready, const std::uint64_t& frame) -> Task<int> {
        // The condition refers to parameters kept in the coroutine's frame, so the references stay
        // valid while it is suspended.
        co_await Until([&] {
            ++calls;
            return frame >= static_cast<std::uint64_t>(ready);
        });
        co_return static_cast<int>(frame);
    };
    Task<int> task = wait(checks, readyAt, frame_);
    EXPECT_EQ(checks, 1);  // checked when awaited
    Frames(4);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 4);
    // One check at the await and one in each of frames 1 to 4.
    EXPECT_EQ(checks, 5);

    // The condition holds from the start, so the coroutine does not suspend and is done without a
    // frame.
    Task<int> already = wait(checks, readyAt, frame_);
    EXPECT_TRUE(already.IsDone());
}

TEST_F(TasksSchedulerTime, AnErrorFromAnUntilConditionIsThrownInTheAwaitingCoroutine) {
    bool broken = false;
    auto wait = [](const bool& fail) -> Task<std::string> {
        try {
            // The scheduler calls the condition while the coroutine is suspended. The error must
            // still surface at the co_await, where the coroutine's own handler can catch it, and
            // not in the phase that ran the check.
            co_await Until([&]() -> bool {
                if (fail) throw std::runtime_error("board gone");
                return false;
            });
        } catch (const std::runtime_error& e) {
            co_return e.what();
        }
        co_return "no error";
    };
    Task<std::string> task = wait(broken);
    // A frame with a condition that merely returns false, so the wait is well under way when the
    // failure starts.
    Frame();
    broken = true;
    Frame();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "board gone");
}

TEST_F(TasksSchedulerTime, ClearDestroysWaitingCoroutinesAndDropsPostedCalls) {
    Journal journal;
    auto waiting = [](Journal& j) -> Task<> {
        Guard guard{&j, "waiting"};
        co_await Seconds(10.0);
        j.push_back("resumed");
    };
    waiting(journal);
    Scheduler::Main().Post([&] { journal.push_back("posted"); });
    // One suspended coroutine and one posted call.
    EXPECT_EQ(Scheduler::Main().PendingCount(), 2u);
    Scheduler::Main().Clear();
    // Clear unwinds the suspended frame before it returns, without resuming the body. The posted
    // call is dropped without being run.
    EXPECT_EQ(journal, Journal{"~waiting"});
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
    // Two more frames show that neither was left behind in a queue.
    Frames(2);
    EXPECT_EQ(journal, Journal{"~waiting"});
}

}  // namespace
}  // namespace Velmora::Engine
