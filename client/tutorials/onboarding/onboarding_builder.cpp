/*
 * Builds the menu tutorials, connects them to the screens and buttons they point at, and hands
 * their objects to the code that switches them on. The app tutorial has to exist first, since its
 * object goes to the notification checker together with the reward tutorial's. Each one is given
 * small fallback content, so a player is not held up when the real steps are lacking. The app
 * tutorial may also be started here, depending on its completion flag and the session.
 */
#include "client/tutorials/onboarding/onboarding_builder.hpp"

#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/match/entry/first_match_road.hpp"
#include "client/meta/refresh/notification_checker.hpp"
#include "client/meta/results/leaderboard_popup.hpp"
#include "client/meta/results/results_screen.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"
#include "client/tutorials/engine/tutorial_builder.hpp"
#include "client/tutorials/onboarding/app_tutorial.hpp"
#include "client/tutorials/onboarding/coin_exchange_tutorial.hpp"
#include "client/tutorials/onboarding/reward_tutorial.hpp"
#include "client/tutorials/onboarding/starter_brawl_tutorial.hpp"
#include "engine/core/game_object.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {
namespace {

namespace UiFactory = Engine::UiFactory;
using Engine::GameObject;

constexpr Engine::Vector2 kSampleSize{900.0f, 220.0f};
constexpr Engine::Vector2 kGamePivot{540.0f, 1700.0f};

// Both anchors sit at the parent's bottom-left corner, so centerY counts upwards from there. With
// a centred pivot, 1500 makes the entry span 1390 to 1610 and 1200 makes it span 1090 to 1310,
// which leaves 80 units between the two.
void BuildSampleEntry(GameObject& parent, const char* name, const char* title, float centerY) {
    const Engine::UiTheme& theme = UiFactory::Theme();
    Engine::Image& entry = UiFactory::CreatePanel(name, parent, theme.panel, theme.cornerRadius);
    auto* rect = entry.GetGameObject().GetComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSizeDelta(kSampleSize);
    rect->SetAnchoredPosition({540.0f, centerY});
    // The sample is a picture only, so a tap on it goes through to the background behind.
    entry.SetRaycastTarget(false);
    Engine::Localization& texts = Engine::Localization::Main();
    // Without a translation the key itself is shown, such as TOURNAMENT_PRACTICE.
    const std::string shown =
        texts.Has("Menu_General", title) ? texts.Get("Menu_General", title) : std::string(title);
    Engine::Text& text =
        UiFactory::CreateText("Title", entry.GetGameObject(), shown, 52.0f, theme.text);
    UiFactory::Span(text.GetGameObject(), {0, 0}, {1, 1});
}

// Exactly 1 counts as completed; any other stored number does not.
bool Completed(const char* key) {
    return Engine::PreferenceStore::Main().GetInt(key) == 1;
}

// Without its steps the player is not held: the tutorial ends at once.
TutorialContent EndsAtOnce(const char* key) {
    return {key, "", "", true, {}};
}

// T needs SetOverlayOrder, which OnboardingTutorial provides. The order passed on is 600, so
// triggered buttons that get a canvas draw at 601.
template <class T>
T& BuildMenuTutorial(const char* name, TutorialContent fallback) {
    T& tutorial = BuildTutorial<T>(name, std::move(fallback));
    tutorial.SetOverlayOrder(TutorialOverlayBuilder::kOverlayOrder);
    return tutorial;
}

}  // namespace

AppTutorial& BuildAppTutorial(TournamentSelectionScreen& tournaments) {
    // Without its steps the player is not held, and the first-run road still follows the
    // tutorial: one silent step that lets the game list through.
    GameTutorialStep pickGame;
    pickGame.isBackgroundActive = false;
    pickGame.waitingForAction = WaitForAction::WaitForNextTrigger;
    AppTutorial& tutorial = BuildMenuTutorial<AppTutorial>(
        "AppTutorial", {GlobalVariables::AppTutorialCompletedKey, "", "", true, {pickGame}});
    GameObject& object = tutorial.GetGameObject();
    const GameTutorial::Overlay& overlay = tutorial.GetOverlay();

    GameObject& samples = UiFactory::CreateRect("SampleEntries", *overlay._tutorialContainer);
    // The order of these two calls matters: the tutorial finds the practice entry as child 0 and
    // the cash entry as child 1.
    BuildSampleEntry(samples, "PracticeEntry", "TOURNAMENT_PRACTICE", 1500.0f);
    BuildSampleEntry(samples, "CashEntry", "TOURNAMENT_CASH_DUEL", 1200.0f);
    // Over the dark background, under the frame and the bubble that talk about them.
    samples.SetSiblingIndex(1);
    // Hidden until a step switches the entries on through the name registered below.
    samples.SetActive(false);
    tutorial.RegisterSceneTarget("SampleEntries", &samples);
    tutorial.SetTournamentContainer(&samples);
    // Above the game list, so that the bubble covers no game button.
    GameObject& pivot = UiFactory::CreateRect("GamePivot", *overlay._tutorialContainer);
    auto* pivotRect = pivot.GetComponent<Engine::RectTransform>();
    pivotRect->SetAnchors({0, 0}, {0, 0});
    pivotRect->SetSizeDelta({1, 1});
    pivotRect->SetAnchoredPosition(kGamePivot);
    tutorial.SetGamePivot(pivotRect);

    tournaments._appTutorial = &object;
    // The road keeps these callbacks, so they hold a weak reference: once the tutorial is gone,
    // the first reports false and the second does nothing.
    const Engine::ObjectRef<AppTutorial> ref = tutorial.RefAs<AppTutorial>();
    FirstMatchRoad::SetAppTutorial({[ref] { return ref && ref->IsShowingStep(); },
                                    [ref] {
                                        if (ref) ref->StopTutorial(false);
                                    }});
    // For a player who has completed it the tutorial is still built and wired, but not switched on
    // here. Activation comes before the start because IsShowingStep is false on an inactive
    // object.
    if (!Completed(GlobalVariables::AppTutorialCompletedKey)) {
        object.SetActive(true);
        // The start-up check may have run before the menu was built.
        SessionManager* session = SessionManager::Instance();
        if (session && session->IsSessionReady() && session->IsInTutorial())
            tutorial.StartTutorial(nullptr);
    }
    return tutorial;
}

void BuildMenuTutorials(AppTutorial& app, TournamentSelectionScreen& tournaments,
                        ResultsScreen& results, Engine::Button* resultsButton,
                        NotificationChecker& notifications) {
    RewardTutorial& reward = BuildMenuTutorial<RewardTutorial>(
        "RewardTutorial", EndsAtOnce(GlobalVariables::RewardTutorialCompletedKey));
    // With a null opacity group the tutorial's locking of the whole list does nothing; its work on
    // the single row is unaffected.
    reward.SetResults(&results, nullptr);
    reward.RegisterButton("ResultsButton", resultsButton);
    // Without a popup the name stays unregistered, and steps that mention it pass over it.
    if (results._leaderboardPopup)
        reward.RegisterButton("LeaderboardClose", results._leaderboardPopup->_closeButton);
    // The base class leaves this off, so the reward tutorial has to ask for it.
    reward.SetDeactivateOnReset(true);
    notifications.SetTutorials(&app.GetGameObject(), &reward.GetGameObject());

    // One scroll view serves both card tutorials. If none is found they get null and go on without
    // scrolling.
    auto* list = tournaments.GetGameObject().GetComponentInChildren<Engine::ScrollView>(true);
    CoinExchangeTutorial& coin = BuildMenuTutorial<CoinExchangeTutorial>(
        "CoinExchangeTutorial", EndsAtOnce(TournamentSelectionScreen::CoinExchangeCompletedKey));
    coin.SetTournaments(&tournaments, list, nullptr, nullptr);
    StarterBrawlTutorial& brawl = BuildMenuTutorial<StarterBrawlTutorial>(
        "StarterBrawlTutorial", EndsAtOnce(TournamentSelectionScreen::StarterBrawlCompletedKey));
    brawl.SetTournaments(&tournaments, list, nullptr, nullptr);
    // Overrides the true set in the card tutorial's constructor, so this object stays active after
    // a reset.
    brawl.SetDeactivateOnReset(false);
    tournaments._coinExchangeTutorial = &coin.GetGameObject();
    tournaments._starterBrawlTutorial = &brawl.GetGameObject();
}

}  // namespace Velmora
