/*
 * Checks how a TaskCompletionSource hands a result, an error or its own abandonment to a waiting
 * coroutine. Several tests start Describe, which awaits a source and folds either outcome into one
 * string, so a single comparison covers both. A setter called while a coroutine waits only stores
 * the outcome; the coroutine goes on when the scheduler next runs its frame waiters, so those
 * tests complete the source first, then pump a frame, then read the task.
 */
#include "engine/tasks/task_completion_source.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/tasks/scheduler.hpp"
#include "tests/engine/tasks/scheduler_fixture.hpp"

namespace Velmora::Engine {
namespace {

struct Reply {
    int status = 0;
    std::string body;
};

// The source is taken by value, so the coroutine keeps its own copy across the suspension.
// `resumedOn` is a reference and must outlive the task; both paths write it after the await, so it
// names the thread that ran the continuation.
Task<std::string> Describe(TaskCompletionSource<Reply> source, std::thread::id& resumedOn) {
    try {
        Reply reply = co_await source;
        resumedOn = std::this_thread::get_id();
        co_return std::to_string(reply.status) + " " + reply.body;
    } catch (const std::exception& e) {
        resumedOn = std::this_thread::get_id();
        co_return std::string("error: ") + e.what();
    }
}

class TasksCompletionSource : public SchedulerTest {};

TEST_F(TasksCompletionSource, AResultSetLaterResumesTheAwaiterInTheNextFramePhase) {
    TaskCompletionSource<Reply> source;
    std::thread::id resumedOn;
    Task<std::string> task = Describe(source, resumedOn);
    Frame();
    EXPECT_FALSE(task.IsDone());

    EXPECT_TRUE(source.SetValue(Reply{200, "ok"}));
    EXPECT_FALSE(source.SetValue(Reply{500, "second"}));  // the first result stands
    EXPECT_FALSE(task.IsDone()) << "resumed inside SetValue instead of from the scheduler";
    // Runs just the frame waiters rather than a whole Frame(), which pins down the phase that
    // resumes the coroutine.
    Scheduler::Main().RunFrameWaiters();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "200 ok");
}

TEST_F(TasksCompletionSource, ResultsAndErrorsReachTheAwaiterWhenEverTheyArrive) {
    struct Case {
        const char* name;
        bool beforeAwait;
        std::function<void(TaskCompletionSource<Reply>&)> complete;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"value first", true,
         [](auto& s) {
             s.SetValue(Reply{204, ""});
         },
         "204 "},
        {"value later", false,
         [](auto& s) {
             s.SetValue(Reply{200, "{}"});
         },
         "200 {}"},
        {"error first", true, [](auto& s) { s.SetError(std::runtime_error("timed out")); },
         "error: timed out"},
        {"error later", false,
         [](auto& s) { s.SetException(std::make_exception_ptr(std::runtime_error("refused"))); },
         "error: refused"},
    };
    for (const Case& c : cases) {
        TaskCompletionSource<Reply> source;
        std::thread::id resumedOn;
        // A source completed before the await never suspends Describe, so the task is already done
        // when the call returns. The other cases stay pending until the Frame() below.
        if (c.beforeAwait) c.complete(source);
        Task<std::string> task = Describe(source, resumedOn);
        EXPECT_EQ(task.IsDone(), c.beforeAwait) << c.name;
        if (!c.beforeAwait) c.complete(source);
        Frame();
        ASSERT_TRUE(task.IsDone()) << c.name;
        EXPECT_EQ(task.Result(), c.expected) << c.name;
    }
}

TEST_F(TasksCompletionSource, ACompletionFromAnotherThreadResumesOnTheMainThread) {
    TaskCompletionSource<Reply> source;
    std::thread::id resumedOn;
    Task<std::string> task = Describe(source, resumedOn);
    std::thread worker([source]() mutable { source.SetValue(Reply{201, "made"}); });
    // Joining first means the value has certainly been set, so the unfinished task below shows a
    // deferred resume and not a slow worker.
    worker.join();
    EXPECT_FALSE(task.IsDone());
    Frame();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "201 made");
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(TasksCompletionSource, AbandoningEveryCopyFailsTheWaitInsteadOfHanging) {
    // The optional lets the test destroy the original source at a chosen moment while `pending`
    // lives on.
    std::optional<TaskCompletionSource<Reply>> source(std::in_place);
    auto pending = source->GetTask();
    auto copy = std::make_unique<TaskCompletionSource<Reply>>(*source);
    source.reset();
    Frame();
    EXPECT_FALSE(pending.IsDone()) << "a copy is still alive";
    copy.reset();  // e.g. the HTTP client shut down with the request in flight
    Frame();
    ASSERT_TRUE(pending.IsDone());
    // Losing the last copy counts as a failure of the wait: the task ends after the next frame and
    // reading it throws.
    EXPECT_THROW(pending.Result(), std::runtime_error);
}

TEST_F(TasksCompletionSource, CarriesMoveOnlyValuesAndVoid) {
    TaskCompletionSource<std::unique_ptr<int>> boxed;
    // The task is taken before the value exists, so the unique_ptr has to be moved through the
    // stored state to the reader; a copy anywhere on the way would not compile.
    Task<std::unique_ptr<int>> unboxing = boxed.GetTask();
    boxed.SetValue(std::make_unique<int>(7));

    TaskCompletionSource<> signal;
    auto waitForSignal = [](TaskCompletionSource<> s) -> Task<int> {
        co_await s;
        co_return 1;
    };
    Task<int> signalled = waitForSignal(signal);
    EXPECT_TRUE(signal.SetValue());
    EXPECT_TRUE(signal.IsComplete());
    Frame();
    ASSERT_TRUE(unboxing.IsDone());
    EXPECT_EQ(*unboxing.Result(), 7);
    ASSERT_TRUE(signalled.IsDone());
    EXPECT_EQ(signalled.Result(), 1);
}

TEST_F(TasksCompletionSource, ASecondAwaiterAtOnceIsRefused) {
    TaskCompletionSource<int> source;
    Task<int> first = source.GetTask();
    // The refusal comes back as a task that has already failed, not as an exception from
    // GetTask(). The first waiter keeps its place and still receives 3.
    Task<int> second = source.GetTask();
    ASSERT_TRUE(second.IsDone());
    EXPECT_THROW(second.Result(), std::logic_error);
    source.SetValue(3);
    Frame();
    EXPECT_EQ(first.Result(), 3);
}

}  // namespace
}  // namespace Velmora::Engine
