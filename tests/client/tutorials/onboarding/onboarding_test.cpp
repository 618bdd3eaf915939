/*
 * Runs the onboarding tutorials against menu screens built in code and checks which step they
 * reach, which buttons they lock and what they leave behind. The base fixture supplies a session
 * manager, a menu canvas and a popup canvas; derived fixtures add a results screen or a tournament
 * screen filled with made-up data. A tutorial is built on an inactive object, given its screen and
 * buttons, started through OnboardingStarter and then driven by taps, clicks and passing frames.
 * Completion is read back from the preference store, which outlives a single test just as the
 * tween manager does, so both are wiped around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/results/results_container_ui.hpp"
#include "client/meta/results/results_screen.hpp"
#include "client/meta/shared/onboarding_starter.hpp"
#include "client/meta/tournaments/tournament_container_ui.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"
#include "client/tutorials/engine/tutorial_overlay_builder.hpp"
#include "client/tutorials/onboarding/app_tutorial.hpp"
#include "client/tutorials/onboarding/coin_exchange_tutorial.hpp"
#include "client/tutorials/onboarding/reward_tutorial.hpp"
#include "client/tutorials/onboarding/starter_brawl_tutorial.hpp"
#include "client/ui/screen_controller.hpp"
#include "engine/core/time.hpp"
#include "engine/input/touch_blocker.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora {
namespace {

using namespace Engine;

::Velmora::Ref<MatchResult> Result(int id, const char* state, bool collected) {
    auto match = std::make_shared<MatchResult>();
    match->match_id = id;
    match->match_state = state;
    match->reward_collected = collected;
    // The amount is the same on each match, so rows differ only by id, state and the collected
    // flag.
    match->soft_currency_amount = 40;
    return match;
}

::Velmora::Ref<Tournament> Template(int id, const char* name) {
    auto t = std::make_shared<Tournament>();
    t->id_template = id;
    t->name = name;
    // Price type and place count are fixed; the id and the name are what tell one card from
    // another.
    t->entry_price_type = "virtual";
    t->max_places = 4;
    return t;
}

// Shared ground for the tutorial tests: a clean preference store, tweens tied to the frame loop,
// and the canvases the screens are built on.
class OnboardingTest : public Testing::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The tween manager is shared by the whole process, so a tween left by an earlier test
        // would otherwise run on into this one.
        TweenManager::Main().KillAll();
        // Ties tween time to the fixture's frames, so that Frames(60) also moves the tweens on by
        // 60 updates.
        engine->AddPhaseHook(FramePhase::Tweens, [] {
            TweenManager::Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        });
        // The tests tell a completed tutorial from an abandoned one by a stored 1 or 0, so a 1
        // left by an earlier run would spoil the check.
        PreferenceStore::Main().DeleteAll();
        GameObject& managers = UiFactory::CreateRect("Managers", UiFactory::CreateCanvas("M"));
        session_ = &managers.AddComponent<SessionManager>();
        canvas_ = &UiFactory::CreateCanvas("Menu");
        popups_ = &UiFactory::CreateCanvas("Popups", 10);
        canvas_->AddComponent<ScreenController>();
    }
    void TearDown() override {
        // The scene goes down first; clearing afterwards also removes tweens and preferences that
        // its objects touch while they are torn down.
        UiFixture::TearDown();
        TweenManager::Main().KillAll();
        PreferenceStore::Main().DeleteAll();
    }

    // Builds a tutorial with its overlay, rule cards and content file, and leaves it inactive
    // until a test starts it. The content name doubles as the object's name. Screens and buttons
    // are not set here, so the caller registers them before the start.
    template <class T>
    T& MakeTutorial(const char* content) {
        GameObject& object = GameObject::Create(content);
        // Switched off before the component is added, so the tutorial does not come alive without
        // its overlay and content.
        object.SetActive(false);
        T& tutorial = object.AddComponent<T>();
        tutorial.SetOverlay(TutorialOverlayBuilder::Build(tutorial));
        tutorial.SetOverlayOrder(TutorialOverlayBuilder::kOverlayOrder);
        tutorial.SetRuleCardFactory(&TutorialOverlayBuilder::BuildRuleCard);
        std::optional<TutorialContent> loaded = TutorialContent::Load(content);
        // ASSERT_TRUE needs a function that returns void, so a missing or unreadable file is only
        // recorded here and the tutorial is returned without content.
        EXPECT_TRUE(loaded) << content;
        if (loaded) tutorial.SetContent(std::move(*loaded));
        return tutorial;
    }
    // Taps through typing and the step's tap.
    void TapThrough(GameTutorial& tutorial) {
        tutorial.Tap();
        // Each tap gets its own frame, so the second tap meets the state that the first one left.
        Frames();
        tutorial.Tap();
        Frames();
    }

    // The scene's objects own what these point to; the pointers are only for use between SetUp and
    // TearDown.
    SessionManager* session_ = nullptr;
    GameObject* canvas_ = nullptr;
    GameObject* popups_ = nullptr;
};

// Content files name their functions and targets as text, which the compiler cannot check. This
// test catches a misspelled name before a player meets the step that uses it.
TEST_F(OnboardingTest, EachContentFileStoresItsCompletionKeyAndNamesOnlyKnownFunctions) {
    AppTutorial& app = MakeTutorial<AppTutorial>("AppTutorial");
    // The app tutorial's content is checked with this scene target registered; the other three are
    // expected to resolve their names with nothing registered.
    app.RegisterSceneTarget("SampleEntries", &GameObject::Create("SampleEntries"));
    RewardTutorial& reward = MakeTutorial<RewardTutorial>("RewardTutorial");
    CoinExchangeTutorial& coin = MakeTutorial<CoinExchangeTutorial>("CoinExchangeTutorial");
    StarterBrawlTutorial& brawl = MakeTutorial<StarterBrawlTutorial>("StarterBrawlTutorial");
    // The key stands once as text in the content file and once as a constant in the code. If the
    // two drifted apart, completion would be stored under one name and looked up under another.
    const std::pair<GameTutorial*, std::string> expected[] = {
        {&app, GlobalVariables::AppTutorialCompletedKey},
        {&reward, GlobalVariables::RewardTutorialCompletedKey},
        {&coin, TournamentSelectionScreen::CoinExchangeCompletedKey},
        {&brawl, TournamentSelectionScreen::StarterBrawlCompletedKey},
    };
    for (const auto& [tutorial, key] : expected) {
        SCOPED_TRACE(key);
        EXPECT_EQ(tutorial->Content()._gameTutorialKey, key);
        EXPECT_FALSE(tutorial->Content()._tutorialSteps.empty());
        // Compared with an empty list instead of asking empty(), so a failure prints the names
        // that were not known.
        EXPECT_EQ(tutorial->UnknownNames(), std::vector<std::string>{});
    }
}

// Takes the reward tutorial to the step that frames a result row: start, two taps, then a click on
// the results button. Each test begins with the tutorial at index 3.
class RewardTutorialTest : public OnboardingTest {
  protected:
    void SetUp() override {
        OnboardingTest::SetUp();
        results_ = &ResultsScreen::Create(*canvas_, *popups_);
        results_->_leaderboardPopup = nullptr;  // the collect then opens nothing
        // Match 1 is unfinished, while 2 and 3 are both finished and uncollected. The expected
        // pick is therefore 2, and 3 stays behind as a second claimable reward for the rebuild
        // test.
        session_->SetAccountMatches(RefList<MatchResult>{
            Result(1, "ongoing", false), Result(2, "over", false), Result(3, "over", false)});
        // The rows have to exist before the tutorial goes looking for one to frame.
        results_->DisplayMatches();
        Frames();
        // The button created below is a bare one that opens no screen, so the results screen is
        // shown by hand.
        results_->GetGameObject().SetActive(true);
        tutorial_ = &MakeTutorial<RewardTutorial>("RewardTutorial");
        tutorial_->SetResults(results_, nullptr);
        resultsButton_ =
            &UiFactory::CreateButton("Results", *canvas_, "Results", UiFactory::Theme().primary);
        tutorial_->RegisterButton("ResultsButton", resultsButton_);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to read
        // a row that was never framed.
        ASSERT_TRUE(OnboardingStarter::Start(nullptr, &tutorial_->GetGameObject()));
        TapThrough(*tutorial_);
        resultsButton_->Click();  // "open your results"
        Frames(60);
    }

    ResultsScreen* results_ = nullptr;
    RewardTutorial* tutorial_ = nullptr;
    Button* resultsButton_ = nullptr;
};

// Match 1 is passed over because it is still ongoing, and match 3 because 2 comes first.
TEST_F(RewardTutorialTest, FramesTheFirstFinishedUncollectedRowAndLocksItsLeaderboard) {
    EXPECT_EQ(tutorial_->TutorialIndex(), 3);
    ASSERT_NE(tutorial_->DisplayedRow(), nullptr);
    EXPECT_EQ(tutorial_->DisplayedMatchId(), 2);
    ResultsContainerUI& row = *tutorial_->DisplayedRow();
    // The collect button is the one way forward. The row's leaderboard button would lead the
    // player out of the step, so it has to be locked.
    EXPECT_EQ(tutorial_->ActiveTriggers(), std::vector<Button*>{row._collectButton});
    // A row may come without a leaderboard button, and then there is nothing to lock.
    if (row._leaderboardButton) {
        EXPECT_FALSE(row._leaderboardButton->Interactable());
    }
    EXPECT_TRUE(tutorial_->GetOverlay()._moveableHighlight->GetGameObject().ActiveSelf());
}

// The collect redeems, the refresh rebuilds every row and finds another claimable reward: the
// tutorial goes on with its own steps, never restarted, and its end touches no destroyed row.
TEST_F(RewardTutorialTest, SurvivesTheRebuildItsOwnCollectCauses) {
    // This reference is good only until ReloadMatchDisplay rebuilds the rows; after that the row
    // is asked for again through DisplayedRow.
    ResultsContainerUI& row = *tutorial_->DisplayedRow();
    row._collectButton->Click();
    EXPECT_EQ(tutorial_->TutorialIndex(), 4);
    // The session as it stands after the redeem: 2 is collected and 3 is still claimable. A
    // tutorial that searched again for a claimable row would jump to 3 here.
    session_->SetAccountMatches(RefList<MatchResult>{
        Result(1, "ongoing", false), Result(2, "over", true), Result(3, "over", false)});
    results_->ReloadMatchDisplay();
    Frames(2);
    ASSERT_NE(tutorial_->DisplayedRow(), nullptr) << "found again by its match";
    EXPECT_TRUE(tutorial_->DisplayedRow()->MatchResultData()->reward_collected);
    // Tries both ways of starting, the direct call and the event. The first has to report false,
    // and neither may move the index away from 4.
    EXPECT_FALSE(OnboardingStarter::Start(nullptr, &tutorial_->GetGameObject()));
    EventManager::Get<GameEvent::OnStartTutorial>().Invoke(nullptr);
    EXPECT_EQ(tutorial_->TutorialIndex(), 4);

    // SetUp removed the leaderboard popup, so there is no close button to click and its action is
    // raised by hand.
    EventManager::Get<GameEvent::OnTutorialAction>().Invoke(WaitForAction::Button);  // close
    TapThrough(*tutorial_);
    Frames(60);
    // The end is checked on all sides: completion stored, session released, no trigger left and
    // the overlay hidden.
    EXPECT_EQ(PreferenceStore::Main().GetInt(GlobalVariables::RewardTutorialCompletedKey), 1);
    EXPECT_FALSE(session_->IsInTutorial());
    EXPECT_TRUE(tutorial_->ActiveTriggers().empty());
    EXPECT_FALSE(tutorial_->GetOverlay()._tutorialContainer->ActiveSelf());
}

// The only match is still ongoing, so the click on the results button leads to a step that finds
// no row to frame.
TEST_F(OnboardingTest, WithoutACollectableRowTheRewardTutorialIsAbandoned) {
    ResultsScreen& results = ResultsScreen::Create(*canvas_, *popups_);
    session_->SetAccountMatches(RefList<MatchResult>{Result(1, "ongoing", false)});
    results.DisplayMatches();
    RewardTutorial& tutorial = MakeTutorial<RewardTutorial>("RewardTutorial");
    tutorial.SetResults(&results, nullptr);
    Button& open =
        UiFactory::CreateButton("Results", *canvas_, "Results", UiFactory::Theme().primary);
    tutorial.RegisterButton("ResultsButton", &open);
    OnboardingStarter::Start(nullptr, &tutorial.GetGameObject());
    TapThrough(tutorial);
    open.Click();
    Frames(60);
    EXPECT_FALSE(tutorial.IsRunning());
    EXPECT_FALSE(session_->IsInTutorial());
    // The store was wiped in SetUp, so 0 means that no completion was recorded.
    EXPECT_EQ(PreferenceStore::Main().GetInt(GlobalVariables::RewardTutorialCompletedKey), 0);
    EXPECT_FALSE(tutorial.GetOverlay()._tutorialContainer->ActiveSelf());
    // A touch block left behind would leave the player with a menu that does not react.
    EXPECT_FALSE(Engine::TouchBlocker::IsBlocked());
}

// Opens the tournament selection screen for one playable game and hands it to a coin exchange
// tutorial that is not started yet. Each test passes its own templates and so decides whether the
// special card is there.
class CoinExchangeTutorialTest : public OnboardingTest {
  protected:
    void Open(RefList<Tournament> templates) {
        auto game = std::make_shared<GameSO>();
        game->ReadFrom(
            nlohmann::json{{"IDGame", 1}, {"gameName", "Match 3"}, {"isPlayable", true}});
        session_->SetAvailableGames({game});
        auto known = std::make_shared<Game>();
        // Has to equal IDGame above: the screen is opened with the GameSO while the templates hang
        // on the Game, and this id is all the two have in common.
        known->game_id = 1;
        known->templates = std::move(templates);
        session_->SetUpdatedGames(RefList<Game>{known});
        screen_ = &TournamentSelectionScreen::Create(*canvas_, *popups_);
        // The screen gets a frame before it is opened and three after, so the cards and the list
        // are in place when the tutorial receives them.
        Frames();
        screen_->OpenFor(game.get());
        Frames(3);
        tutorial_ = &MakeTutorial<CoinExchangeTutorial>("CoinExchangeTutorial");
        list_ = screen_->GetGameObject().GetComponentInChildren<ScrollView>();
        tutorial_->SetTournaments(screen_, list_, nullptr, nullptr);
    }
    TournamentSelectionScreen* screen_ = nullptr;
    CoinExchangeTutorial* tutorial_ = nullptr;
    ScrollView* list_ = nullptr;
};

TEST_F(CoinExchangeTutorialTest, ScrollsItsCardIntoViewAndTheCardsAboveGoInert) {
    RefList<Tournament> templates;
    // Six ordinary cards, ids 40 to 45, come before the special one, so the tutorial has to scroll
    // to reach it.
    for (int i = 0; i < 6; ++i) templates.push_back(Template(40 + i, "TOURNAMENT_PRACTICE"));
    templates.push_back(Template(60, "GAMES_TUTO_COINEXCHANGE"));
    Open(templates);
    OnboardingStarter::Start(nullptr, &tutorial_->GetGameObject());
    TapThrough(*tutorial_);
    // Gives the scroll time to finish before positions are compared.
    Frames(60);
    TournamentContainerUI* card = tutorial_->DisplayedCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->IsCoinExchange());
    EXPECT_EQ(tutorial_->ActiveTriggers(), std::vector<Button*>{card->_playButton});
    const auto& cards = screen_->DisplayedTournaments();
    // Leaves out the last card, which is the tutorial's own: with seven cards, i runs from 0 to 5.
    // Writing i + 1 < size() instead of i < size() - 1 keeps the unsigned arithmetic from wrapping
    // when the list is empty.
    for (std::size_t i = 0; i + 1 < cards.size(); ++i)
        EXPECT_FALSE(cards[i]->_playButton->Interactable()) << "card " << i;
    // With scrolling on, the player could drag the framed card out from under its highlight.
    EXPECT_FALSE(list_->ScrollingEnabled());
    Vector2 cardCorners[4];
    Vector2 viewCorners[4];
    card->GetGameObject().GetComponent<RectTransform>()->CanvasCorners(cardCorners);
    list_->Viewport()->CanvasCorners(viewCorners);
    // Corner 0 has the lower y and corner 2 the higher one, so the two checks together place the
    // card's full height inside the viewport, with one unit of slack for rounding.
    EXPECT_GE(cardCorners[0].y, viewCorners[0].y - 1.0f);
    EXPECT_LE(cardCorners[2].y, viewCorners[2].y + 1.0f);

    // Its play button ends the tutorial and gives back every card and the scrolling.
    card->_playButton->Click();
    Frames(60);
    EXPECT_EQ(PreferenceStore::Main().GetInt(TournamentSelectionScreen::CoinExchangeCompletedKey),
              1);
    // Covers the six cards that were inert during the step as well as the tutorial's own.
    for (TournamentContainerUI* each : screen_->DisplayedTournaments())
        EXPECT_TRUE(each->_playButton->Interactable());
    EXPECT_TRUE(list_->ScrollingEnabled());
    EXPECT_TRUE(tutorial_->ActiveTriggers().empty());
    EXPECT_FALSE(tutorial_->GetGameObject().ActiveSelf());
}

TEST_F(CoinExchangeTutorialTest, WithoutItsCardNothingIsLeftLocked) {
    // One ordinary template, so the step that looks for the coin exchange card finds none.
    Open(RefList<Tournament>{Template(40, "TOURNAMENT_PRACTICE")});
    OnboardingStarter::Start(nullptr, &tutorial_->GetGameObject());
    TapThrough(*tutorial_);
    Frames(60);
    EXPECT_FALSE(tutorial_->IsRunning());
    EXPECT_FALSE(session_->IsInTutorial());
    EXPECT_EQ(PreferenceStore::Main().GetInt(TournamentSelectionScreen::CoinExchangeCompletedKey),
              0);
    // The list holds a single card, so front() stands for all that could have been locked.
    EXPECT_TRUE(screen_->DisplayedTournaments().front()->_playButton->Interactable());
    EXPECT_TRUE(list_->ScrollingEnabled());
}

// Each reset gives back exactly what the steps took: the receivers and buttons it switched
// off, and nothing it did not touch.
TEST_F(OnboardingTest, TheResetRestoresExactlyWhatTheStepsSwitchedOff) {
    auto& a = GameObject::Create("A").AddComponent<ClickReceiver>();
    auto& b = GameObject::Create("B").AddComponent<ClickReceiver>();
    // Already off before the tutorial runs, yet named in the step. A reset that simply enabled
    // each named receiver would wrongly turn it on; lockedBefore plays the same part among the
    // buttons.
    auto& alreadyOff = GameObject::Create("C").AddComponent<ClickReceiver>();
    alreadyOff.SetEnabled(false);
    Button& shop = UiFactory::CreateButton("Shop", *canvas_, "Shop", UiFactory::Theme().primary);
    Button& lockedBefore =
        UiFactory::CreateButton("Quest", *canvas_, "Quest", UiFactory::Theme().primary);
    lockedBefore.SetInteractable(false);
    GameTutorialStep step;
    step.showDialogue = true;
    // The first argument is the state to set, the others are the names registered below.
    step.functionsOnStep = {{"ToggleReceivers", {"off", "a", "b", "c"}},
                            {"ToggleButtons", {"off", "shop", "quest"}}};
    GameObject& object = GameObject::Create("Tutorial");
    object.SetActive(false);
    AppTutorial& tutorial = object.AddComponent<AppTutorial>();
    // The content is written inline with a single step, so no content file and no overlay are
    // needed.
    tutorial.SetContent({"someKey", "", "", true, {step}});
    tutorial.RegisterReceiver("a", &a);
    tutorial.RegisterReceiver("b", &b);
    tutorial.RegisterReceiver("c", &alreadyOff);
    tutorial.RegisterButton("shop", &shop);
    tutorial.RegisterButton("quest", &lockedBefore);
    // Taken before the start; the third and fifth entries are false, for the receiver and the
    // button that were off from the beginning.
    const std::vector<bool> before{a.Enabled(), b.Enabled(), alreadyOff.Enabled(),
                                   shop.Interactable(), lockedBefore.Interactable()};
    OnboardingStarter::Start(nullptr, &object);
    // Shows that the step really switched things off; without this the comparison at the end would
    // also pass for a step that did nothing.
    EXPECT_FALSE(a.Enabled());
    EXPECT_FALSE(shop.Interactable());
    // Stops in the middle of the step, while its locks are still held.
    tutorial.StopTutorial(false);
    const std::vector<bool> after{a.Enabled(), b.Enabled(), alreadyOff.Enabled(),
                                  shop.Interactable(), lockedBefore.Interactable()};
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace Velmora
