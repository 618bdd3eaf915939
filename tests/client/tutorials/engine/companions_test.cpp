/*
 * Checks the small helpers around a tutorial: the paged rules popup and the parser for its pages,
 * the trigger that reports clicks on a button, the volume that reports the player, and the looping
 * pointer. The two triggers report through the OnTutorialAction event, which the fixture records
 * in a static list. The button trigger also depends on the session's tutorial state, so tests
 * switch that state to show when a click is reported and when it is not.
 */
#include <gtest/gtest.h>

#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/tutorials/engine/action_trigger.hpp"
#include "client/tutorials/engine/game_tutorial_popup.hpp"
#include "client/tutorials/engine/rules_pages.hpp"
#include "client/tutorials/engine/test_animation.hpp"
#include "client/tutorials/engine/tutorial_trigger_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

// Shared by the plain handler function and the tests. It lives as long as the process, so the
// fixture empties it before subscribing.
std::vector<WaitForAction>& Reports() {
    static std::vector<WaitForAction> reports;
    return reports;
}
void OnAction(WaitForAction action) {
    Reports().push_back(action);
}

class CompanionsTest : public ::testing::Test {
  protected:
    CompanionsTest() {
        Reports().clear();
        EventManager::Get<GameEvent::OnTutorialAction>().Subscribe(
            Engine::EventHandler<WaitForAction>(&OnAction));
        session_ = &Engine::GameObject::Create("Session").AddComponent<SessionManager>();
    }
    ~CompanionsTest() override {
        EventManager::Get<GameEvent::OnTutorialAction>().Unsubscribe(
            Engine::EventHandler<WaitForAction>(&OnAction));
    }
    Testing::ClientTestLoop loop_;
    SessionManager* session_ = nullptr;
};

Engine::Button& MakeButton(const char* name) {
    auto& object = Engine::GameObject::Create(name);
    object.AddComponent<Engine::RectTransform>();
    object.AddComponent<Engine::Image>();
    return object.AddComponent<Engine::Button>();
}

// Paging stops at both ends instead of wrapping. With 3 pages the popup opens at 1/3, stays there
// on PreviousPage, and three NextPage calls give 2, 3 and 3 again. With 0 pages the indicator
// reads 0/0 although PageIndex still reports 1.
TEST_F(CompanionsTest, RulesPopupPagesStayWithinTheirCount) {
    struct Case {
        int pages;
        const char* first;
        bool prevFirst;
        bool nextFirst;
        const char* afterTwoNexts;
    };
    const Case cases[] = {
        {3, "1/3", false, true, "3/3"},
        {1, "1/1", false, false, "1/1"},
        {0, "0/0", false, false, "0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        const std::string prefab = "Rules" + std::to_string(c.pages);
        // The page count is captured by value because the registered builder outlives this pass of
        // the loop. Each child it creates under the root counts as one page.
        Engine::PrefabRegistry::Register(prefab, [pages = c.pages](Engine::GameObject& root) {
            for (int i = 0; i < pages; ++i) Engine::GameObject::Create("Page", &root);
        });
        auto& object = Engine::GameObject::Create("RulesPopup");
        auto& container = Engine::GameObject::Create("Container", &object);
        auto& indicator =
            Engine::GameObject::Create("Indicator", &object).AddComponent<Engine::Text>();
        Engine::Button& prev = MakeButton("Prev");
        Engine::Button& next = MakeButton("Next");
        auto& popup = object.AddComponent<GameTutorialPopup>();
        popup.SetParts({&container, nullptr, &prev, &next, &indicator});
        popup.ShowPages(prefab);
        EXPECT_EQ(indicator.GetText(), c.first);
        EXPECT_EQ(prev.Interactable(), c.prevFirst);
        EXPECT_EQ(next.Interactable(), c.nextFirst);
        popup.PreviousPage();
        EXPECT_EQ(popup.PageIndex(), 1);
        popup.NextPage();
        popup.NextPage();
        // One call more than the three-page case needs, to show that the index does not run past
        // the last page.
        popup.NextPage();
        EXPECT_EQ(indicator.GetText(), c.afterTwoNexts);
        // Exactly one page may be active at a time, or none when the prefab is empty.
        int shown = 0;
        for (Engine::GameObject* page : popup.Pages()) shown += page->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.pages > 0 ? 1 : 0);
        if (c.pages == 3) {
            EXPECT_TRUE(prev.Interactable());
            EXPECT_FALSE(next.Interactable());
            EXPECT_TRUE(popup.Pages()[2]->ActiveSelf());
        }
    }
}

// The rules button's popup, built as the tournament screen builds it, over each game's pages.
TEST_F(CompanionsTest, EachGamesRulesHaveAtLeastThreePagesInTheBuiltPopup) {
    auto& canvas = Engine::GameObject::Create("PopupCanvas");
    canvas.AddComponent<Engine::RectTransform>();
    GameTutorialPopup& popup = GameTutorialPopup::Create(canvas);
    for (const char* rules : {"Match3_SimpleTutorial", "Solitaire_SimpleTutorial",
                              "OrbitPopper_SimpleTutorial", "BerryDash_SimpleTutorial"}) {
        SCOPED_TRACE(rules);
        // The same popup is reused, so each call has to replace the previous game's pages and show
        // the first of the new ones.
        popup.ShowPages(rules);
        EXPECT_GE(popup.PageCount(), 3);
        EXPECT_EQ(popup.PageIndex(), 1);
        EXPECT_TRUE(popup.Pages().front()->ActiveSelf());
    }
}

// Parse returns an empty result for bad input and explains it through the error argument. The
// reason is searched for as a part of that message, so its other wording may change.
TEST(RulesPagesContent, DamagedPageListsAreRefusedWithTheirReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "not an object"},
        {R"({"A": {}})", "\"A\" is not a list"},
        {R"({"A": [{"title": "T"}]})", "needs a title and a text"},
        {R"({"A": [{"title": "T", "text": "X", "tiles": ["red"]}]})", "#rrggbb"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(RulesPages::Parse(text, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
    std::string error;
    const auto pages =
        RulesPages::Parse(R"({"A": [{"title": "T", "text": "X", "tiles": ["#ff0000"]}]})", error);
    ASSERT_TRUE(pages) << error;
    ASSERT_EQ(pages->front().second.size(), 1u);
    // The result pairs a name with its list of pages. In #ff0000 the red byte is 255, and 255 /
    // 255 gives 1.0.
    EXPECT_FLOAT_EQ(pages->front().second[0].tiles[0].r, 1.0f);
}

TEST_F(CompanionsTest, TriggerReportsBeforeTheButtonsOwnActionOnlyInATutorial) {
    Engine::Button& button = MakeButton("Play");
    std::vector<std::string> order;
    button.OnClick().AddListener([&] { order.push_back("own action"); });
    auto& trigger = Engine::GameObject::Create("Trigger").AddComponent<TutorialTriggerUI>();
    trigger.SetButton(&button);
    // Switching the interaction on gives the button a canvas of its own, one above the order
    // passed in (40 becomes 41), and a ClickReceiver so that clicks still reach it there.
    trigger.ToggleInteraction(true, 40);
    ASSERT_NE(button.GetGameObject().GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_EQ(button.GetGameObject().GetComponent<Engine::Canvas>()->SortingOrder(), 41);
    EXPECT_NE(button.GetGameObject().GetComponent<Engine::ClickReceiver>(), nullptr);

    // Added after the trigger was switched on. It notes whether a report already existed when it
    // ran, so "report" as the last entry proves that the trigger was heard first.
    button.OnClick().AddListener(
        [&] { order.push_back(Reports().empty() ? "no report" : "report"); });
    session_->SetTutorialState(true);
    button.Click();
    EXPECT_EQ(Reports(), std::vector<WaitForAction>{WaitForAction::Button});
    EXPECT_EQ(order.back(), "report");

    // Outside a tutorial the click must add nothing, so the count stays at 1 although the trigger
    // is still on.
    session_->SetTutorialState(false);
    button.Click();
    EXPECT_EQ(Reports().size(), 1u);

    trigger.ToggleInteraction(false);
    // The added components are gone only after a frame has run.
    loop_.RunFrames(1);
    EXPECT_EQ(button.GetGameObject().GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_EQ(button.GetGameObject().GetComponent<Engine::ClickReceiver>(), nullptr);
    // The tutorial state is back on, so the missing report can only be due to the trigger being
    // switched off.
    session_->SetTutorialState(true);
    button.Click();
    EXPECT_EQ(Reports().size(), 1u);
}

// The trigger has to notice that its button was destroyed: GetButton turns null, and switching off
// afterwards must still work without touching the button.
TEST_F(CompanionsTest, TriggerOutlivesItsButton) {
    Engine::Button& button = MakeButton("Collect");
    auto& trigger = Engine::GameObject::Create("Trigger").AddComponent<TutorialTriggerUI>();
    trigger.SetButton(&button);
    trigger.ToggleInteraction(true);
    Engine::World::Destroy(button.GetGameObject());
    loop_.RunFrames(1);
    EXPECT_EQ(trigger.GetButton(), nullptr);
    trigger.ToggleInteraction(false);
    EXPECT_FALSE(trigger.IsInteractionOn());
}

// The callback is called directly, so no physics step is involved. A body outside the player layer
// is ignored and does not use up the trigger, while the player's second entry adds no further
// report.
TEST_F(CompanionsTest, ActionTriggerReportsThePlayerOnce) {
    auto& volume = Engine::GameObject::Create("Volume");
    auto& trigger = volume.AddComponent<ActionTrigger>();
    trigger.SetAction(WaitForAction::Jump);
    auto& stranger = Engine::GameObject::Create("Coin");
    auto& strangerBody = stranger.AddComponent<Engine::BoxCollider3D>();
    auto& player = Engine::GameObject::Create("Player");
    player.SetLayer(ActionTrigger::kPlayerLayer);
    auto& playerBody = player.AddComponent<Engine::BoxCollider3D>();
    trigger.OnTriggerEnter(strangerBody);
    EXPECT_TRUE(Reports().empty());
    trigger.OnTriggerEnter(playerBody);
    trigger.OnTriggerEnter(playerBody);
    EXPECT_EQ(Reports(), std::vector<WaitForAction>{WaitForAction::Jump});
}

TEST_F(CompanionsTest, PointerLoopsWhileEnabledAndStopsOnReset) {
    auto& hand = Engine::GameObject::Create("Hand");
    hand.AddComponent<Engine::RectTransform>().SetAnchoredPosition({10, 20});
    Engine::Image& image = hand.AddComponent<Engine::Image>();
    auto& object = Engine::GameObject::Create("Animation");
    // Kept inactive until the image is assigned, so that the animation finds it when it is
    // enabled.
    object.SetActive(false);
    auto& animation = object.AddComponent<TestAnimation>();
    animation.SetImage(&image);
    object.SetActive(true);
    // Two seconds at 60 frames per second; the animation must still be playing after that.
    loop_.RunFrames(120);
    EXPECT_TRUE(animation.IsPlaying());
    // The reset stops the animation and hides the pointer's own object, which is separate from the
    // object carrying the animation.
    EventManager::Get<GameEvent::ResetGame>().Invoke();
    loop_.RunFrames(1);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_FALSE(hand.ActiveSelf());
}

}  // namespace
}  // namespace Velmora
