/*
 * Specifies a typed event channel: handlers run in subscription order, and a handler is identified
 * by its object and method. Listeners write their names to one journal, and the fixture's Raise
 * returns what a single raise produced. The tests go from plain subscription through matching on
 * unsubscribe to handlers that change the channel or throw during a raise. The final tests cover
 * components that subscribe repeatedly and how payloads reach a handler.
 */
#include "engine/events/event.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Engine {
namespace {

// Writes its name to a shared journal on every call, so tests see who ran and in what order.
struct Listener {
    std::string name;
    std::vector<std::string>* journal;

    void OnRaised() { journal->push_back(name); }
    void OnOther() { journal->push_back(name + ".other"); }
    void OnInspected() const { journal->push_back(name + ".const"); }
};

class EventTest : public ::testing::Test {
  protected:
    std::vector<std::string> journal;
    Listener a{"a", &journal};
    Listener b{"b", &journal};
    Listener c{"c", &journal};
    Event<> channel;

    // Clearing first means the result holds the calls of this raise alone.
    std::vector<std::string> Raise() {
        journal.clear();
        channel.Invoke();
        return journal;
    }
};

using Calls = std::vector<std::string>;

TEST_F(EventTest, RaisingWithoutSubscribersDoesNothing) {
    EXPECT_EQ(Raise(), Calls{});
    channel.Subscribe(&a, &Listener::OnRaised);
    EXPECT_EQ(journal, Calls{}) << "a late subscriber is not called for an earlier raise";
}

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
    channel.Subscribe(&b, &Listener::OnRaised);
    channel.Subscribe(&a, &Listener::OnRaised);
    channel.Subscribe(&c, &Listener::OnRaised);
    EXPECT_EQ(Raise(), (Calls{"b", "a", "c"}));
}

TEST_F(EventTest, DoubleSubscriptionRunsTwiceAndOneUnsubscribeLeavesOne) {
    channel.Subscribe(&a, &Listener::OnRaised);
    channel.Subscribe(&a, &Listener::OnRaised);
    EXPECT_EQ(Raise(), (Calls{"a", "a"}));

    channel.Unsubscribe(&a, &Listener::OnRaised);
    EXPECT_EQ(Raise(), Calls{"a"});
    channel.Unsubscribe(&a, &Listener::OnRaised);
    EXPECT_EQ(Raise(), Calls{});
}

TEST_F(EventTest, UnsubscribeRemovesTheLastEqualSubscription) {
    channel.Subscribe(&a, &Listener::OnRaised);
    channel.Subscribe(&b, &Listener::OnRaised);
    channel.Subscribe(&a, &Listener::OnRaised);
    channel.Unsubscribe(&a, &Listener::OnRaised);
    // With a, b, a subscribed, dropping the last a leaves a, b. Dropping the first would leave b,
    // a.
    EXPECT_EQ(Raise(), (Calls{"a", "b"}));
}

// Each case subscribes a.OnRaised, then unsubscribes with a handler built anew.
struct UnsubscribeCase {
    const char* what;
    bool sameObject;
    bool sameMethod;
    Calls expected;
};

class UnsubscribeByIdentityTest : public EventTest,
                                  public ::testing::WithParamInterface<UnsubscribeCase> {};

TEST_P(UnsubscribeByIdentityTest, MatchesOnObjectAndMethodOnly) {
    const UnsubscribeCase& test = GetParam();
    channel.Subscribe(Event<>::Handler(&a, &Listener::OnRaised));

    Listener* object = test.sameObject ? &a : &b;
    // Both methods have the same signature, so the two handlers differ in identity and not in
    // type.
    auto method = test.sameMethod ? &Listener::OnRaised : &Listener::OnOther;
    channel.Unsubscribe(Event<>::Handler(object, method));

    EXPECT_EQ(Raise(), test.expected) << test.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsubscribeByIdentityTest,
    ::testing::Values(UnsubscribeCase{"fresh handler, same object and method", true, true, {}},
                      UnsubscribeCase{"same method of another object", false, true, {"a"}},
                      UnsubscribeCase{"another method of the same object", true, false, {"a"}},
                      UnsubscribeCase{"neither", false, false, {"a"}}));

TEST_F(EventTest, UnsubscribingFromAnEmptyChannelChangesNothing) {
    channel.Unsubscribe(&a, &Listener::OnRaised);
    channel.Subscribe(&a, &Listener::OnRaised);
    EXPECT_EQ(Raise(), Calls{"a"});
}

TEST_F(EventTest, ConstMethodsAndFreeFunctionsAreHandlersWithIdentity) {
    // A static function of a local class cannot use the test's local variables, so it reaches the
    // journal through a static pointer. The pointer is set in a separate statement because a
    // static initializer runs just once, even if the test is repeated.
    static std::vector<std::string>* freeJournal = nullptr;
    freeJournal = &journal;
    struct Free {
        static void OnRaised() { freeJournal->push_back("free"); }
    };
    const Listener& inspector = a;
    channel.Subscribe(Event<>::Handler(&inspector, &Listener::OnInspected));
    channel.Subscribe(Event<>::Handler(&Free::OnRaised));
    EXPECT_EQ(Raise(), (Calls{"a.const", "free"}));

    channel.Unsubscribe(Event<>::Handler(&inspector, &Listener::OnInspected));
    channel.Unsubscribe(Event<>::Handler(&Free::OnRaised));
    EXPECT_EQ(Raise(), Calls{});
}

// A class whose listener part does not start at the object's address: the
// handler must compare the listener, however the object was reached.
struct Padding {
    virtual ~Padding() = default;
    int unused = 0;
};
struct Screen : Padding, Listener {
    Screen(std::vector<std::string>* journal) : Listener{"screen", journal} {}
};

TEST_F(EventTest, SubscriberReachedThroughABaseIsTheSameSubscriber) {
    Screen screen(&journal);
    channel.Subscribe(&screen, &Listener::OnRaised);
    EXPECT_EQ(Raise(), Calls{"screen"});

    // The conversion moves the pointer to the Listener part, which lies behind Padding, so the
    // address differs from that of the screen. Unsubscribing must still find the entry made
    // through the Screen pointer.
    Listener* asListener = &screen;
    channel.Unsubscribe(asListener, &Listener::OnRaised);
    EXPECT_EQ(Raise(), Calls{});
}

// Changes the channel while a raise is running, then records its own call.
struct Meddler {
    Event<>* channel;
    Listener* victim;
    Listener* newcomer;
    std::vector<std::string>* journal;

    void OnRaised() {
        journal->push_back("meddler");
        // The handler removes itself while it is being called, so the raise must not depend on its
        // entry remaining in the channel's list.
        channel->Unsubscribe(this, &Meddler::OnRaised);
        channel->Unsubscribe(victim, &Listener::OnRaised);
        channel->Subscribe(newcomer, &Listener::OnRaised);
    }
};

TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Meddler meddler{&channel, &b, &c, &journal};
    channel.Subscribe(&a, &Listener::OnRaised);
    channel.Subscribe(&meddler, &Meddler::OnRaised);
    channel.Subscribe(&b, &Listener::OnRaised);

    // The running raise keeps the list it began with: b is still called although already removed,
    // and c is not called yet. The second raise sees the result, with meddler and b gone and c at
    // the end.
    EXPECT_EQ(Raise(), (Calls{"a", "meddler", "b"}));
    EXPECT_EQ(Raise(), (Calls{"a", "c"}));
}

struct Thrower {
    std::vector<std::string>* journal;
    void OnRaised() {
        journal->push_back("thrower");
        throw std::runtime_error("handler failed");
    }
};

TEST_F(EventTest, AFailingHandlerStopsTheRaiseAndReachesTheRaiser) {
    Thrower thrower{&journal};
    channel.Subscribe(&a, &Listener::OnRaised);
    channel.Subscribe(&thrower, &Thrower::OnRaised);
    channel.Subscribe(&b, &Listener::OnRaised);

    // Invoke is called directly because the exception would keep Raise from returning the journal.
    EXPECT_THROW(channel.Invoke(), std::runtime_error);
    // The exception leaves Invoke at once, so b, subscribed after the thrower, is not reached. All
    // three remain subscribed, which is why the thrower is removed before the next raise.
    EXPECT_EQ(journal, (Calls{"a", "thrower"}));

    channel.Unsubscribe(&thrower, &Thrower::OnRaised);
    EXPECT_EQ(Raise(), (Calls{"a", "b"})) << "the channel keeps working after a failure";
}

// Subscribes on enable and unsubscribes on disable, building a fresh handler each time.
struct ToggledComponent {
    Event<>* channel;
    int calls = 0;

    void OnEnable() { channel->Subscribe(Event<>::Handler(this, &ToggledComponent::OnRaised)); }
    // This handler is a different object from the one built in OnEnable, so removal relies on
    // matching by object and method. The component must unsubscribe before it is destroyed, as the
    // channel holds a pointer to it.
    void OnDisable() { channel->Unsubscribe(Event<>::Handler(this, &ToggledComponent::OnRaised)); }
    void OnRaised() { ++calls; }
};

TEST_F(EventTest, ReenabledComponentEndsWithOneSubscription) {
    ToggledComponent component{&channel};
    component.OnEnable();
    component.OnDisable();
    component.OnEnable();
    channel.Invoke();
    // Had OnDisable failed to match, two subscriptions would remain and one raise would count 2.
    EXPECT_EQ(component.calls, 1);
    EXPECT_EQ(channel.SubscriberCount(), 1u);
}

// Payloads: numbers and tuples by value, objects by reference to the raiser's object.
struct Receiver {
    const std::string* textSeen = nullptr;
    float secondsSeen = 0;
    std::tuple<int, bool> tupleSeen{};
    int* pointerSeen = nullptr;

    void OnTextAndSeconds(const std::string& text, float seconds) {
        // Keeps the address instead of the text, so the test can tell the raiser's own string from
        // an equal copy. It is valid only as long as that string lives.
        textSeen = &text;
        secondsSeen = seconds;
    }
    void OnTuple(std::tuple<int, bool> value) { tupleSeen = value; }
    void OnPointer(int* value) { pointerSeen = value; }
};

TEST(EventPayloadTest, ObjectsArriveByReferenceAndValuesUnchanged) {
    Receiver receiver;
    Event<std::string, float> twoPayloads;
    Event<std::tuple<int, bool>> tuple;
    Event<int*> pointer;
    twoPayloads.Subscribe(&receiver, &Receiver::OnTextAndSeconds);
    tuple.Subscribe(&receiver, &Receiver::OnTuple);
    pointer.Subscribe(&receiver, &Receiver::OnPointer);

    const std::string text = "01:30";
    int target = 0;
    twoPayloads.Invoke(text, 90.5f);
    tuple.Invoke({7, true});
    pointer.Invoke(&target);

    // Compares addresses, not contents: a copy made on the way would hold the same text and still
    // fail.
    EXPECT_EQ(receiver.textSeen, &text);
    EXPECT_EQ(receiver.secondsSeen, 90.5f);
    EXPECT_EQ(receiver.tupleSeen, std::make_tuple(7, true));
    EXPECT_EQ(receiver.pointerSeen, &target);
}

}  // namespace
}  // namespace Velmora::Engine
