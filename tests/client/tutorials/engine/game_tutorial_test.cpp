/*
 * Plays scripted events against a GameTutorial and checks where it stands afterwards. Build
 * assembles an overlay and a tutorial from a list of steps, and Run turns one event of a variant
 * into a tap, a wait or a game event. The main table test compares the step index, the stored
 * completion key, the session's tutorial state and the number of end events. The remaining tests
 * look at touch blocking, step functions, step objects and the time scale. Tutorials listen to
 * global events, so an old one must be switched off before the next is driven.
 */
#include "client/tutorials/engine/game_tutorial.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/touch_blocker.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/typewriter.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

constexpr const char* kKey = "fixtureTutorialCompleted";

// Counts OnEndTutorial for the plain handler function. It is static, so it is set to zero per
// fixture and again per case.
int& EndCount() {
    static int count = 0;
    return count;
}
void OnEnd() {
    ++EndCount();
}

GameTutorialStep Dialogue(std::string text) {
    GameTutorialStep step;
    step.showDialogue = true;
    step.dialogueToShow = std::move(text);
    return step;
}
// The duration excludes the time spent on showing and hiding the card: in the table a 2 s rule is
// still up at 2.5 s and gone by 2.65 s.
GameTutorialStep Rule(float seconds) {
    GameTutorialStep step;
    step.showRuleInfo = true;
    step.ruleDuration = seconds;
    step.ruleToShow = "Rule";
    return step;
}
// A dialogue that taps cannot leave; the matching report is what moves it on.
GameTutorialStep Waiting(WaitForAction action) {
    GameTutorialStep step = Dialogue("Do it");
    step.waitingForAction = action;
    return step;
}

// A None dialogue, a 2 s rule, a SwapGem step and a Button step.
std::vector<GameTutorialStep> FourSteps() {
    return {Dialogue("Welcome to the board"), Rule(2.0f), Waiting(WaitForAction::SwapGem),
            Waiting(WaitForAction::Button)};
}

struct Tap {};
struct Wait {
    double seconds;
};
struct Act {
    WaitForAction action;
};
// With repeated false the end counts as a completion: the key is stored and the session leaves the
// tutorial. With true neither happens, yet OnEndTutorial is still raised. Skip behaves the same
// way through its event.
struct Stop {
    bool repeated;
};
struct Skip {
    bool repeated;
};
struct Start {};
struct TimeScale {
    float scale;
};
using Event = std::variant<Tap, Wait, Act, Stop, Skip, Start, TimeScale>;

// The index is that of the step to come, so it reads 1 while the first step is showing and 0
// before any start. The defaults at the end let most rows leave out the steps and the start.
struct Case {
    const char* name;
    std::vector<Event> events;
    int index;        // the next step's index
    bool keyStored;   // the completion key holds 1
    bool inTutorial;  // the session's tutorial state
    int endCount;     // OnEndTutorial raised
    std::vector<GameTutorialStep> steps = FourSteps();
    bool startFirst = true;
};

class GameTutorialTest : public ::testing::Test {
  protected:
    GameTutorialTest() {
        EndCount() = 0;
        Engine::PreferenceStore::Main().DeleteAll();
        Engine::TouchBlocker::Clear();
        EventManager::Get<GameEvent::OnEndTutorial>().Subscribe(Engine::EventHandler<>(&OnEnd));
        session_ = &Engine::GameObject::Create("Session").AddComponent<SessionManager>();
        // Set to true so that a later false can only come from the tutorial having completed.
        session_->SetTutorialState(true);
    }
    ~GameTutorialTest() override {
        EventManager::Get<GameEvent::OnEndTutorial>().Unsubscribe(Engine::EventHandler<>(&OnEnd));
        Engine::TouchBlocker::Clear();
    }

    // Assembles the overlay by hand, without the game's prefabs, and returns the tutorial ready to
    // start but not started. Each call makes new objects and points tutorial_ at the latest one,
    // which is the one Run acts on.
    GameTutorial& Build(std::vector<GameTutorialStep> steps) {
        auto& overlay = Engine::GameObject::Create("Overlay");
        overlay.SetActive(false);
        overlay.AddComponent<Engine::RectTransform>();
        GameTutorial::Overlay parts;
        parts._tutorialContainer = &overlay;
        parts._tutorialContainerCG = &overlay.AddComponent<Engine::OpacityGroup>();
        auto& background = Engine::GameObject::Create("Background", &overlay);
        background.AddComponent<Engine::RectTransform>();
        parts._dialogueBackground = &background.AddComponent<Engine::Image>();
        auto& bubble = Engine::GameObject::Create("Bubble", &overlay);
        parts._dialogueBubbleRT = &bubble.AddComponent<Engine::RectTransform>();
        parts._dialogueBubble = &bubble.AddComponent<Engine::OpacityGroup>();
        auto& text = Engine::GameObject::Create("Text", &bubble);
        text.AddComponent<Engine::RectTransform>();
        text.AddComponent<Engine::Text>();
        parts._textAnimator = &text.AddComponent<Engine::Typewriter>();
        auto& tap = Engine::GameObject::Create("TapAnywhere", &bubble);
        tap.AddComponent<Engine::RectTransform>();
        parts._tapAnywhereText = &tap.AddComponent<Engine::OpacityGroup>();
        auto& rules = Engine::GameObject::Create("Rules", &overlay);
        rules.AddComponent<Engine::RectTransform>();
        parts._ruleContainer = &rules;
        parts._ruleContainerCG = &rules.AddComponent<Engine::OpacityGroup>();

        auto& object = Engine::GameObject::Create("FixtureTutorial");
        // Inactive while the overlay, steps and card factory are set, so the component is enabled
        // with all of them in place.
        object.SetActive(false);
        tutorial_ = &object.AddComponent<GameTutorial>();
        tutorial_->SetOverlay(parts);
        tutorial_->SetContent({kKey, "", "", false, std::move(steps)});
        // Replaces the real rule cards by an empty object named after the rule, so no card prefab
        // has to be registered.
        tutorial_->SetRuleCardFactory([](const std::string& rule, Engine::GameObject* parent) {
            return &Engine::GameObject::Create(rule, parent);
        });
        object.SetActive(true);
        return *tutorial_;
    }

    // Taps and stops go straight to the tutorial, whereas actions, skips and starts travel through
    // the global events as they would in the game. Only Wait and Tap advance frames.
    void Run(const Event& event) {
        if (const auto* wait = std::get_if<Wait>(&event)) {
            // Converts seconds to frames at 60 per second. Adding 0.5 rounds to the nearest frame,
            // so 2.65 s gives 159 frames even if the product falls slightly below 159.
            loop_.RunFrames(static_cast<int>(wait->seconds * 60.0 + 0.5));
        } else if (std::holds_alternative<Tap>(event)) {
            tutorial_->Tap();
            loop_.RunFrames(1);
        } else if (const auto* act = std::get_if<Act>(&event)) {
            EventManager::Get<GameEvent::OnTutorialAction>().Invoke(act->action);
        } else if (const auto* stop = std::get_if<Stop>(&event)) {
            tutorial_->StopTutorial(stop->repeated);
        } else if (const auto* skip = std::get_if<Skip>(&event)) {
            EventManager::Get<GameEvent::SkipTutorial>().Invoke(skip->repeated);
        } else if (std::holds_alternative<Start>(event)) {
            EventManager::Get<GameEvent::OnStartTutorial>().Invoke(nullptr);
        } else if (const auto* scale = std::get_if<TimeScale>(&event)) {
            Engine::Time::SetTimeScale(scale->scale);
        }
    }

    Testing::ClientTestLoop loop_;
    SessionManager* session_ = nullptr;
    GameTutorial* tutorial_ = nullptr;
};

// Two taps leave the first step: one completes the typing, one advances.
const std::vector<Event> kToRule{Tap{}, Tap{}};
// Takes the first list by value, so appending to it leaves kToRule unchanged for the other rows.
std::vector<Event> With(std::vector<Event> head, std::vector<Event> tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// With FourSteps the index runs as follows: the start gives 1, two taps show the rule and give 2,
// the rule's end gives 3, SwapGem gives 4, and the Button report completes the tutorial with the
// index still at 4. Rows with a wait of 2.7 s use it to get past the rule. The row at time scale 0
// shows that the rule is timed in unscaled time, and the rows with two SwapGem steps show that a
// single report is not also taken by the step it opens.
TEST_F(GameTutorialTest, ScriptedSequences) {
    const std::vector<Case> cases{
        {"a tap while typing completes the text only", {Tap{}}, 1, false, true, 0},
        {"the second tap advances to the rule", kToRule, 2, false, true, 0},
        {"a tap during the rule is ignored", With(kToRule, {Tap{}, Wait{1.0}, Tap{}}), 2, false,
         true, 0},
        {"a tap on the blocking background of an action step is ignored",
         With(kToRule, {Wait{2.7}, Tap{}, Tap{}}), 3, false, true, 0},
        {"a TapGem report to the SwapGem step is ignored",
         With(kToRule, {Wait{2.7}, Act{WaitForAction::TapGem}}), 3, false, true, 0},
        {"the awaited SwapGem advances", With(kToRule, {Wait{2.7}, Act{WaitForAction::SwapGem}}), 4,
         false, true, 0},
        {"an action while nothing waits is ignored",
         {Act{WaitForAction::SwapGem}},
         1,
         false,
         true,
         0},
        {"an action during the rule is ignored",
         With(kToRule, {Act{WaitForAction::SwapGem}, Wait{2.7}}), 3, false, true, 0},
        {"one report advances one of two steps waiting for the same action",
         {Act{WaitForAction::SwapGem}},
         2,
         false,
         true,
         0,
         {Waiting(WaitForAction::SwapGem), Waiting(WaitForAction::SwapGem), Dialogue("Done")}},
        {"the second of two same-action steps waits for its own report",
         {Act{WaitForAction::SwapGem}, Act{WaitForAction::SwapGem}},
         3,
         false,
         true,
         0,
         {Waiting(WaitForAction::SwapGem), Waiting(WaitForAction::SwapGem), Dialogue("Done")}},
        {"the rule has not advanced at 2.5 s", With(kToRule, {Wait{2.5}}), 2, false, true, 0},
        {"the rule advances by 2.65 s", With(kToRule, {Wait{2.65}}), 3, false, true, 0},
        {"the rule advances by 2.65 s at time scale 0",
         With({TimeScale{0}}, With(kToRule, {Wait{2.65}})), 3, false, true, 0},
        {"the last action completes the tutorial",
         With(kToRule, {Wait{2.7}, Act{WaitForAction::SwapGem}, Act{WaitForAction::Button}}), 4,
         true, false, 1},
        {"StopTutorial(false) completes", With(kToRule, {Stop{false}}), 2, true, false, 1},
        {"SkipTutorial(true) stores nothing and keeps the state", With(kToRule, {Skip{true}}), 2,
         false, true, 1},
        {"a second stop does nothing", {Stop{false}, Stop{false}, Skip{true}}, 1, true, false, 1},
        {"a stop while idle does nothing",
         {Stop{false}, Skip{true}},
         0,
         false,
         true,
         0,
         FourSteps(),
         false},
        {"a start while running is ignored", With(kToRule, {Start{}, Tap{}}), 2, false, true, 0},
        {"a rule stopped mid-way never advances later", With(kToRule, {Stop{true}, Wait{3.0}}), 2,
         false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier case may have raised the end event, stored the key, left the tutorial state
        // or set the time scale to 0, so all four are put back before the next tutorial is built.
        EndCount() = 0;
        Engine::PreferenceStore::Main().DeleteAll();
        Engine::Time::SetTimeScale(1.0f);
        session_->SetTutorialState(true);
        GameTutorial& tutorial = Build(c.steps);
        // Left out for the idle row, whose index must stay 0 and whose stop and skip must raise no
        // end event.
        if (c.startFirst) Run(Start{});
        for (const Event& event : c.events) Run(event);
        EXPECT_EQ(tutorial.TutorialIndex(), c.index);
        EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(kKey), c.keyStored ? 1 : 0);
        EXPECT_EQ(session_->IsInTutorial(), c.inTutorial);
        EXPECT_EQ(EndCount(), c.endCount);
        // Later events reach all subscribers, so this tutorial is disabled first; otherwise it
        // would react to the next case's start and actions as well.
        tutorial.GetGameObject().SetActive(false);
        loop_.RunFrames(1);
    }
}

// A dialogue or rule keeps touches from the game behind it. An action step has to let them
// through, since the player needs the board to perform the awaited action, and stopping must not
// bring the block back.
TEST_F(GameTutorialTest, TouchesAreBlockedOnlyWhileATapOrRuleStepHasABlockingBackground) {
    GameTutorial& tutorial = Build(FourSteps());
    tutorial.StartTutorial(nullptr);
    EXPECT_TRUE(Engine::TouchBlocker::IsBlocked());
    for (const Event& event : With(kToRule, {Wait{2.7}})) Run(event);
    EXPECT_TRUE(tutorial.IsListeningForAction());
    EXPECT_FALSE(Engine::TouchBlocker::IsBlocked());
    tutorial.StopTutorial(false);
    EXPECT_FALSE(Engine::TouchBlocker::IsBlocked());
}

TEST_F(GameTutorialTest, StepFunctionsRunInOrderWithTheirArguments) {
    GameTutorialStep step = Dialogue("Look");
    step.functionsOnStep = {{"First", {"5"}}, {"Second", {}}};
    GameTutorial& tutorial = Build({step});
    std::vector<std::string> calls;
    tutorial.RegisterStepFunction("First", [&](const std::vector<std::string>& args) {
        calls.push_back("First(" + args.at(0) + ")");
    });
    tutorial.RegisterStepFunction(
        "Second", [&](const std::vector<std::string>&) { calls.push_back("Second"); });
    // Checked after both registrations, because a step function without a registered handler would
    // be listed here.
    EXPECT_TRUE(tutorial.UnknownNames().empty());
    tutorial.StartTutorial(nullptr);
    // The functions have already run when StartTutorial returns; no frame is needed in between.
    EXPECT_EQ(calls, (std::vector<std::string>{"First(5)", "Second"}));
}

// Steps name their objects by string, and RegisterSceneTarget ties the name to the real object. It
// has to happen before the start, as the first step already shows the card.
TEST_F(GameTutorialTest, StepObjectsShowWithTheirStepAndHideAfterIt) {
    auto& card = Engine::GameObject::Create("Card");
    card.SetActive(false);
    GameTutorialStep first = Dialogue("Look at the card");
    first.gameObjectsToDisplay = {"Card"};
    GameTutorial& tutorial = Build({first, Dialogue("And now")});
    tutorial.RegisterSceneTarget("Card", &card);
    tutorial.StartTutorial(nullptr);
    // A third of a second, enough for the card to reach its full scale of 1 here and to be hidden
    // again after the step below.
    loop_.RunFrames(20);
    EXPECT_TRUE(card.ActiveSelf());
    EXPECT_FLOAT_EQ(card.GetTransform().LocalScale().x, 1.0f);
    // The first tap completes the text and the second one leaves the step, which is what hides its
    // card.
    tutorial.Tap();
    tutorial.Tap();
    loop_.RunFrames(20);
    EXPECT_FALSE(card.ActiveSelf());
}

TEST_F(GameTutorialTest, TheResetPutsTheTimeScaleBackAndStopsItsTween) {
    GameTutorial& tutorial = Build(FourSteps());
    Engine::Time::SetTimeScale(0.0f);
    // Stands in for a slow-down still in progress: it keeps writing 0 to the time scale for 0.3 s.
    // It runs unscaled because it would otherwise stand still at scale 0, and its target is what
    // lets the reset find it.
    Engine::Tweens::To([] { return Engine::Time::TimeScale(); },
                       [](float v) { Engine::Time::SetTimeScale(v); }, 0.0f, 0.3f)
        .SetUnscaled()
        .SetTarget(GameTutorial::TimeScaleTweenTarget());
    tutorial.ResetGame();
    // 30 frames are 0.5 s, longer than the 0.3 s tween. If the reset had left the tween running,
    // it would have written 0 over the restored 1 by now.
    loop_.RunFrames(30);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Velmora

namespace Velmora {
namespace {

// The second step shows no dialogue and no background but waits for a trigger. The bubble from the
// first step must then stop taking input, or it would catch taps meant for the game while being
// invisible.
TEST_F(GameTutorialTest, AHiddenBubbleLetsTapsThrough) {
    GameTutorialStep silent;
    silent.isBackgroundActive = false;
    silent.waitingForAction = WaitForAction::WaitForNextTrigger;
    GameTutorial& tutorial = Build({Dialogue("Hello"), silent});
    tutorial.StartTutorial(nullptr);
    EXPECT_TRUE(tutorial.GetOverlay()._dialogueBubble->BlocksInput());
    tutorial.Tap();
    tutorial.Tap();
    EXPECT_FALSE(tutorial.GetOverlay()._dialogueBubble->BlocksInput());
    EXPECT_FALSE(tutorial.IsBackgroundBlocking());
}

}  // namespace
}  // namespace Velmora
