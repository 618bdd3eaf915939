#include "engine/tasks/task.hpp"

#include <gtest/gtest.h>

#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora::Engine {
namespace {

Task<int> Immediate(int value) {
    co_return value;
}

TEST(Task, RunsEagerlyToItsFirstSuspension) {
    Task<int> task = Immediate(4);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 4);
}

}  // namespace
}  // namespace Velmora::Engine
