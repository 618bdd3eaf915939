#include "client/core/events/game_event_subscription.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "tests/engine/core/probe.hpp"

namespace Velmora {
namespace {

using Engine::GameObject;
using Engine::World;

// A channel no component of the client listens to, so these tests own its subscribers.
using Coin = GameEventChannel<GameEvent::OnCoinCollected>;

Coin& CoinChannel() {
    return EventManager::Get<GameEvent::OnCoinCollected>();
}

// Hears OnCoinCollected through a subscription declared once, in Awake.
class CoinListener : public Engine::Component {
  public:
    explicit CoinListener(std::vector<std::string>* journal = nullptr, std::string name = "")
        : journal_(journal), name_(std::move(name)) {}

    void Awake() override {
        SubscribeWhileEnabled<GameEvent::OnCoinCollected>(this, &CoinListener::OnCoin);
    }
    void OnCoin() {
        ++heard;
        if (journal_) journal_->push_back(name_);
        if (onCoin) onCoin();
    }

    int heard = 0;
    std::function<void()> onCoin;

  private:
    std::vector<std::string>* journal_;
    std::string name_;
};

class GameEventSubscriptionTest : public ::testing::Test, public Engine::Testing::EngineFixture {
  protected:
    ~GameEventSubscriptionTest() override {
        engine.reset();
        EXPECT_EQ(CoinChannel().SubscriberCount(), 0u) << "a handler outlived its component";
    }

    // How many times the listener heard one raise.
    int HeardOnRaise(const CoinListener& listener) {
        const int before = listener.heard;
        CoinChannel().Invoke();
        return listener.heard - before;
    }
};

TEST_F(GameEventSubscriptionTest, LiveExactlyWhileActiveAndEnabled) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& object = GameObject::Create("Listener", &parent);
    parent.SetActive(false);
    auto& listener = object.AddComponent<CoinListener>();

    struct Step {
        const char* what;
        std::function<void()> act;
        bool live;
    };
    const std::vector<Step> steps = {
        {"on an inactive parent, never woken", [] {}, false},
        {"parent activated", [&] { parent.SetActive(true); }, true},
        {"disabled", [&] { listener.SetEnabled(false); }, false},
        {"re-enabled", [&] { listener.SetEnabled(true); }, true},
        {"re-enabled again",
         [&] {
             listener.SetEnabled(false);
             listener.SetEnabled(true);
         },
         true},
        {"own object deactivated", [&] { object.SetActive(false); }, false},
        {"enabled on an inactive object",
         [&] {
             listener.SetEnabled(false);
             listener.SetEnabled(true);
         },
         false},
        {"own object reactivated", [&] { object.SetActive(true); }, true},
        {"parent deactivated", [&] { parent.SetActive(false); }, false},
        {"parent reactivated", [&] { parent.SetActive(true); }, true},
        {"destroy requested, not yet flushed", [&] { World::Destroy(listener); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(CoinChannel().SubscriberCount(), step.live ? 1u : 0u) << step.what;
        EXPECT_EQ(HeardOnRaise(listener), step.live ? 1 : 0) << step.what;
    }

    const auto gone = listener.Ref();
    RunFrames(1);
    ASSERT_FALSE(gone) << "destroyed at the end of the frame";
    EXPECT_EQ(CoinChannel().SubscriberCount(), 0u);
    CoinChannel().Invoke();  // would reach freed memory if the handler stayed
}

// What the hand-written twins did: subscribed for the whole of OnEnable, gone for the whole
// of OnDisable. A component raising in its own hooks sees that order.
class SelfRaiser : public CoinListener {
  public:
    void OnEnable() override {
        CoinChannel().Invoke();
        heardInOnEnable = heard;
    }
    void OnDisable() override {
        const int before = heard;
        CoinChannel().Invoke();
        heardInOnDisable = heard - before;
    }
    int heardInOnEnable = -1;
    int heardInOnDisable = -1;
};

TEST_F(GameEventSubscriptionTest, SubscribedBeforeOnEnableAndUnsubscribedBeforeOnDisable) {
    auto& raiser = GameObject::Create("Raiser").AddComponent<SelfRaiser>();
    EXPECT_EQ(raiser.heardInOnEnable, 1);
    raiser.SetEnabled(false);
    EXPECT_EQ(raiser.heardInOnDisable, 0);
}

// The bus decides who hears a raise from the list it started with, whoever enables or
// disables a component meanwhile.
TEST_F(GameEventSubscriptionTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    std::vector<std::string> journal;
    auto& first = GameObject::Create("First").AddComponent<CoinListener>(&journal, "first");
    auto& second = GameObject::Create("Second").AddComponent<CoinListener>(&journal, "second");
    GameObject& lateObject = GameObject::Create("Late");
    auto& late = lateObject.AddComponent<CoinListener>(&journal, "late");
    late.SetEnabled(false);
    first.onCoin = [&] {
        second.SetEnabled(false);
        late.SetEnabled(true);
        first.onCoin = nullptr;
    };

    CoinChannel().Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    journal.clear();
    CoinChannel().Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "late"})) << "in enabling order";
}

// Declaring follows the bus: a handler declared twice is heard twice, and one declared
// while the component is already enabled is subscribed at once.
class LateDeclarer : public CoinListener {
  public:
    void Start() override {
        SubscribeWhileEnabled<GameEvent::OnCoinCollected>(this, &CoinListener::OnCoin);
    }
};

TEST_F(GameEventSubscriptionTest, DeclaredWhileEnabledIsLiveAtOnceAndTwiceIsHeardTwice) {
    auto& listener = GameObject::Create("Listener").AddComponent<LateDeclarer>();
    EXPECT_EQ(HeardOnRaise(listener), 1);
    RunFrames(1);
    EXPECT_EQ(HeardOnRaise(listener), 2);

    listener.SetEnabled(false);
    EXPECT_EQ(CoinChannel().SubscriberCount(), 0u);
    listener.SetEnabled(true);
    EXPECT_EQ(HeardOnRaise(listener), 2);
}

// A component made while its scene is torn down is woken and enabled, then freed with the
// scene's objects without being disabled; its handler must go with it.
class SpawnsOnDestroy : public Engine::Component {
  public:
    void OnDestroy() override { GameObject::Create("Late").AddComponent<CoinListener>(); }
};

TEST_F(GameEventSubscriptionTest, FreedWithoutTeardownLeavesNoHandler) {
    GameObject::Create("Spawner").AddComponent<SpawnsOnDestroy>();
    World::DestroySceneObjects(Engine::SceneManager::Active());
    EXPECT_EQ(CoinChannel().SubscriberCount(), 0u);
    CoinChannel().Invoke();
}

}  // namespace
}  // namespace Velmora
