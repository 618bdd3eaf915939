/*
 * Tests the table that maps an id to an event channel whose payload types are chosen at the point
 * of use. Get creates a missing channel, returns the existing one when the types match, and puts
 * an empty channel in its place when they differ. The tests count handler calls to see which
 * subscriptions survive, including a replacement made in the middle of a raise.
 */
#include "engine/events/event_registry.hpp"

#include <gtest/gtest.h>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

struct Counter {
    int calls = 0;
    void OnRaised() { ++calls; }
    void OnFlag(bool) { ++calls; }
};

class EventRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    // The setting is global to the log, so it is put back for tests that run later in the process.
    void TearDown() override { Log::SetStderrEnabled(true); }

    EventRegistry registry;
    Counter counter;
};

TEST_F(EventRegistryTest, RaiseCreatesTheChannelAndLaterLookupsShareIt) {
    EXPECT_EQ(registry.Find(4), nullptr);
    // Raising with nobody subscribed still creates the channel, and the later subscriber does not
    // receive this first call.
    registry.Get<bool>(4).Invoke(true);
    EXPECT_NE(registry.Find(4), nullptr);

    registry.Get<bool>(4).Subscribe(&counter, &Counter::OnFlag);
    registry.Get<bool>(4).Invoke(false);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(&registry.Get<bool>(4), &registry.Get<bool>(4));
}

TEST_F(EventRegistryTest, IdsAreSeparateChannels) {
    registry.Get<>(1).Subscribe(&counter, &Counter::OnRaised);
    registry.Get<>(2).Invoke();
    EXPECT_EQ(counter.calls, 0);
}

TEST_F(EventRegistryTest, AnotherShapeReplacesTheChannelAndDropsItsSubscribers) {
    registry.Get<bool>(7).Subscribe(&counter, &Counter::OnFlag);

    // Asking for no payload discards the bool channel together with its subscriber. The next line
    // replaces the channel once more, so it starts empty and the counter stays at 0.
    registry.Get<>(7).Invoke();
    registry.Get<bool>(7).Invoke(true);

    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(registry.Get<bool>(7).SubscriberCount(), 0u);
}

// A handler that asks for its own channel with another shape destroys the
// channel it is being raised from; the raise must still finish over its list.
struct Replacer {
    EventRegistry* registry;
    int calls = 0;
    void OnRaised() {
        ++calls;
        // Only the lookup matters here: int differs from the empty payload, so the channel now
        // being raised is replaced.
        registry->Get<int>(9);
    }
};

TEST_F(EventRegistryTest, ReplacingAChannelDuringItsRaiseFinishesTheRaise) {
    Replacer first{&registry};
    Counter after;
    registry.Get<>(9).Subscribe(&first, &Replacer::OnRaised);
    registry.Get<>(9).Subscribe(&after, &Counter::OnRaised);

    registry.Get<>(9).Invoke();

    EXPECT_EQ(first.calls, 1);
    // The second handler still runs, although its channel was replaced by the first one.
    EXPECT_EQ(after.calls, 1);
    // This lookup changes the type back from int, so it yields a new channel without the two
    // earlier subscribers.
    EXPECT_EQ(registry.Get<>(9).SubscriberCount(), 0u);
}

}  // namespace
}  // namespace Velmora::Engine
