/*
 * Builds in code the object tree that surrounds every match: the managers, the top bar, the
 * countdown, the popups and the final score screen. The managers come first because the interface
 * is handed pointers to them; BuildOverlay then adds the screens that GameplayUI drives, and the
 * managers get their own references once the interface exists. All of it hangs under one root, and
 * the returned GameplayManagers carries the addresses of the parts so that callers can reach them
 * without searching by name.
 */
#include "client/match/scene/gameplay_managers_builder.hpp"

#include "client/audio/audio_cue_library.hpp"
#include "client/audio/request_sfx.hpp"
#include "client/core/scenes/scene_catalogue.hpp"
#include "client/match/display/connectivity_issue_popup.hpp"
#include "client/match/display/final_score_screen.hpp"
#include "client/match/display/gameplay_ui.hpp"
#include "client/match/display/no_more_move_popup.hpp"
#include "client/match/lifecycle/game_manager.hpp"
#include "client/match/lifecycle/give_up_popup.hpp"
#include "client/match/lifecycle/pause_manager.hpp"
#include "client/match/quests/quest_checker.hpp"
#include "client/match/scene/gameplay_prefabs.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "client/match/timer/start_timer_ui.hpp"
#include "client/match/timer/timer_manager.hpp"
#include "client/tutorials/engine/tutorial_overlay_builder.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/typewriter.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {
namespace {

// Pins both anchors to one point, which makes the size absolute instead of stretching with the
// parent. The anchor is a fraction of the parent, so {0.5, 0.95} lies on the middle line near the
// top. An object without a RectTransform is left as it is.
void Place(Engine::GameObject& object, Engine::Vector2 anchor, Engine::Vector2 size) {
    if (auto* rect = object.GetComponent<Engine::RectTransform>()) {
        rect->SetAnchors(anchor, anchor);
        rect->SetAnchoredPosition({0, 0});
        rect->SetSize(size);
    }
}

// Gives the standard width of 600 and the theme's control height; a caller that needs another size
// calls Place again, as the skip button does.
Engine::Button& MakeButton(const char* name, Engine::GameObject& parent, const char* label,
                           Engine::Color color, Engine::Vector2 anchor) {
    Engine::Button& button = Engine::UiFactory::CreateButton(name, parent, label, color);
    Place(button.GetGameObject(), anchor, {600, Engine::UiFactory::Theme().controlHeight});
    return button;
}

// Needs built.scoringManager and built.giveUpButton to be set already, since both are copied into
// the wiring. It fills in the remaining interface pointers of built as it goes.
void BuildOverlay(GameplayManagers& built, Engine::GameObject& canvas, GameSceneSO* menu) {
    namespace UI = Engine::UiFactory;
    const Engine::UiTheme& theme = UI::Theme();
    // Gathers references while the objects are made and is handed to GameplayUI in one go near the
    // end, so a new field has to be filled before that call.
    GameplayUI::Wiring wiring;
    wiring.scoringManager = built.scoringManager;
    wiring.menuToLoad = menu;
    wiring.exitButton = built.giveUpButton;

    Engine::GameObject& panel = UI::CreateRect("ScoreTimerContainer", canvas);
    Place(panel, {0.5f, 0.95f}, {700, 110});
    wiring.scoreTimerContainer = &panel;
    built.scoreText = &UI::CreateText("Score", panel, "0", 56, theme.text);
    // In a panel 700 wide, the anchors 0.25 and 0.75 lie at 175 and 525: the score has the left
    // half, the clock the right.
    Place(built.scoreText->GetGameObject(), {0.25f, 0.5f}, {300, 100});
    wiring.score = built.scoreText;
    Engine::GameObject& textTimer = UI::CreateRect("TextTimerContainer", panel);
    Place(textTimer, {0.75f, 0.5f}, {300, 100});
    built.clockText = &UI::CreateText("Timer", textTimer, "00:00", 56, theme.text);
    wiring.textTimerContainer = &textTimer;
    wiring.timer = built.clockText;
    // The bar has the same anchor as the text clock, so the two take the same place. GameplayUI
    // gets both containers and can switch them separately.
    Engine::GameObject& barTimer = UI::CreateRect("BarTimerContainer", panel);
    Place(barTimer, {0.75f, 0.5f}, {300, 40});
    UI::CreateImage("BarBackground", barTimer, theme.track);
    built.clockBar = &UI::CreateImage("BarFill", barTimer, theme.accent);
    built.clockBar->SetFillMethod(Engine::FillMethod::Horizontal);
    wiring.barTimerContainer = &barTimer;
    wiring.barFill = built.clockBar;
    built.skipTutorialButton =
        &MakeButton("SkipTutorialButton", canvas, "Skip", theme.primary, {0.09f, 0.95f});
    // Left of the top bar, where no game puts a control, and above the tutorial's overlay: it
    // must be reachable whatever a step blocks.
    Engine::GameObject& skip = built.skipTutorialButton->GetGameObject();
    // Replaces the 600-wide size from MakeButton with a narrow one that fits beside the top bar.
    Place(skip, {0.09f, 0.95f}, {180, 110});
    Engine::Canvas& skipCanvas = skip.AddComponent<Engine::Canvas>();
    skipCanvas.SetOverrideSorting(true);
    // Counted from the tutorial overlay's own order, so the button stays one step above it if that
    // constant changes.
    skipCanvas.SetSortingOrder(TutorialOverlayBuilder::kOverlayOrder + 1);
    skip.AddComponent<Engine::ClickReceiver>();
    // Starts hidden; GameplayUI holds the button through the wiring.
    skip.SetActive(false);
    wiring.skipTutorialButton = built.skipTutorialButton;

    Engine::GameObject& finalRoot = UI::CreateRect("FinalScoreScreen", canvas);
    UI::CreateImage("Shade", finalRoot, theme.scrim.WithAlpha(0.8f));
    Engine::Image& window = UI::CreatePanel("Window", finalRoot, theme.panel, theme.cornerRadius);
    Place(window.GetGameObject(), {0.5f, 0.55f}, {900, 400});
    Engine::GameObject& rows = UI::CreateRect("ScoreDetailsContainer", window.GetGameObject());
    // Hangs from the window's top and grows downwards by a row per score line, as the window does.
    auto* rowsRect = rows.GetComponent<Engine::RectTransform>();
    rowsRect->SetAnchors({0, 1}, {1, 1});
    rowsRect->SetPivot({0.5f, 1});
    // The anchors span the window's full width, so this is a difference and not a size: 900 - 80 =
    // 820, which leaves 40 on either side. The -40 below leaves the same gap at the top.
    rowsRect->SetSizeDelta({-80, 0});
    rowsRect->SetAnchoredPosition({0, -40});
    Engine::Text& totalLabel =
        UI::CreateText("FinalScoreTitle", window.GetGameObject(), "", 48, theme.text);
    // The total and its title keep their distance from the window's bottom edge however
    // many rows the window grows by.
    totalLabel.GetGameObject().GetComponent<Engine::RectTransform>()->SetFixed(
        {0.5f, 0.0f}, {800, 70}, {0, 130}, {0.5f, 0.0f});
    auto& totalTypewriter = totalLabel.GetGameObject().AddComponent<Engine::Typewriter>();
    // Starts as "0"; the title above starts empty, and its typewriter goes to the final score
    // screen together with this text.
    Engine::Text& total =
        UI::CreateText("FinalScore", window.GetGameObject(), "0", 72, theme.accent);
    // With the pivot on its lower edge, the total covers 36 to 126 above the window's bottom, just
    // below the title, which starts at 130. Changing one height or offset means checking the
    // other.
    total.GetGameObject().GetComponent<Engine::RectTransform>()->SetFixed({0.5f, 0.0f}, {800, 90},
                                                                          {0, 36}, {0.5f, 0.0f});
    built.leaderboardButton =
        &MakeButton("LeaderboardButton", finalRoot, "Leaderboard", theme.primary, {0.5f, 0.2f});
    built.menuButton = &MakeButton("MenuButton", finalRoot, "Menu", theme.panel, {0.5f, 0.1f});
    built.finalScoreScreen = &finalRoot.AddComponent<FinalScoreScreen>();
    // The screen gets the window's rectangle as well as the row container, because both have to
    // grow when score lines are added.
    built.finalScoreScreen->SetReferences(
        &rows, window.GetGameObject().GetComponent<Engine::RectTransform>(), &totalTypewriter,
        &total);
    built.finalScoreScreen->SetSounds(AudioCueLibrary::Main().Find("Match_ScoreCounter"),
                                      AudioCueLibrary::Main().Find("Match_GameOver"));
    wiring.finalScoreScreen = built.finalScoreScreen;

    Engine::GameObject& connectivityRoot = UI::CreateRect("ConnectivityIssuePopup", canvas);
    // Shade and panel are separate objects because the popup fades the one and animates the other;
    // the give-up popup below is built the same way.
    Engine::Image& connectivityShade = UI::CreateImage(
        "Background", connectivityRoot, {0, 0, 0, ConnectivityIssuePopup::kBackgroundAlpha});
    Engine::Image& connectivityPanel =
        UI::CreatePanel("Panel", connectivityRoot, theme.panel, theme.cornerRadius);
    Place(connectivityPanel.GetGameObject(), {0.5f, 0.5f}, {900, 600});
    Engine::Text& message = UI::CreateText("Message", connectivityPanel.GetGameObject(),
                                           "No connection: check your network, then retry.",
                                           theme.fontSize, theme.text);
    Place(message.GetGameObject(), {0.5f, 0.75f}, {800, 160});
    built.retryButton = &MakeButton("RetryButton", connectivityPanel.GetGameObject(), "Retry",
                                    theme.primary, {0.5f, 0.35f});
    built.connectivityCloseButton = &MakeButton("CloseButton", connectivityPanel.GetGameObject(),
                                                "Menu", theme.danger, {0.5f, 0.15f});
    built.connectivityIssuePopup = &connectivityRoot.AddComponent<ConnectivityIssuePopup>();
    // The popup gets the retry button and the menu scene itself; the close button is only
    // connected through its click listener further down.
    built.connectivityIssuePopup->SetReferences(built.retryButton, menu);
    built.connectivityIssuePopup->SetElementToAnimate(&connectivityPanel.GetGameObject());
    built.connectivityIssuePopup->SetBackgroundToFade(&connectivityShade);
    // Switched off only after its component has all its references, so it is complete when it is
    // first shown.
    connectivityRoot.SetActive(false);
    wiring.internetIssuePopup = built.connectivityIssuePopup;

    Engine::GameObject& noMoveRoot = UI::CreateRect("NoMoreMovePopup", canvas);
    Engine::Image& noMoveShade = UI::CreateImage("Background", noMoveRoot, {0, 0, 0, 0.7f});
    Engine::Text& noMoveTitle = UI::CreateText("Title", noMoveRoot, "", 80, theme.text);
    auto& noMoveTypewriter = noMoveTitle.GetGameObject().AddComponent<Engine::Typewriter>();
    built.noMoreMovePopup = &noMoveRoot.AddComponent<NoMoreMovePopup>();
    built.noMoreMovePopup->SetReferences(&noMoveShade, &noMoveTypewriter);
    noMoveRoot.SetActive(false);

    built.gameplayUI = &canvas.AddComponent<GameplayUI>();
    // Comes after the last wiring field is set: the score, both clocks, the final score screen and
    // the connectivity popup all have to exist by now.
    built.gameplayUI->SetWiring(wiring);

    // The listeners capture these plain pointers by value. Capturing built by reference would
    // leave them dangling, since it refers to a local variable of BuildGameplayManagers and the
    // clicks come long after that has returned.
    GameplayUI* overlay = built.gameplayUI;
    ConnectivityIssuePopup* connectivity = built.connectivityIssuePopup;
    built.leaderboardButton->OnClick().AddListener([overlay] { overlay->ShowLeaderboard(); });
    built.menuButton->OnClick().AddListener([overlay] { overlay->ReturnToMainMenu(); });
    built.skipTutorialButton->OnClick().AddListener([overlay] { overlay->SkipTutorial(); });
    built.retryButton->OnClick().AddListener([connectivity] { connectivity->RetrySavingMatch(); });
    built.connectivityCloseButton->OnClick().AddListener([connectivity] { connectivity->Hide(); });
    // Gives the connectivity popup its own way to the leaderboard, through the same call as the
    // button on the final score screen.
    connectivity->SetLeaderboardEvent([overlay] { overlay->ShowLeaderboard(); });
}

}  // namespace

// Builds in order of dependency: managers, canvas, top controls, countdown, give-up popup,
// overlay, then the links between them. Moving a step up risks passing on a pointer that is not
// set yet.
GameplayManagers BuildGameplayManagers(GameSceneSO* menuToLoad) {
    namespace UI = Engine::UiFactory;
    const Engine::UiTheme& theme = UI::Theme();
    GameplayManagers built;
    RegisterGameplayPrefabs();

    Engine::GameObject& root = Engine::GameObject::Create("GameplayManagers");
    built.root = &root;
    Engine::GameObject& managers = Engine::GameObject::Create("Managers", &root);
    // The managers share one object and are created without references; they are connected at the
    // end, when the button and popup they need are there.
    built.scoringManager = &managers.AddComponent<ScoringManager>();
    built.questChecker = &managers.AddComponent<QuestChecker>();
    built.timerManager = &managers.AddComponent<TimerManager>();
    built.gameManager = &managers.AddComponent<GameManager>();
    built.pauseManager = &managers.AddComponent<PauseManager>();

    Engine::GameObject& canvas = UI::CreateCanvas("GameplayManagersCanvas", 20);
    canvas.SetParent(&root, false);

    built.endTimerFeedback = &UI::CreateImage("EndTimerFeedback", canvas, theme.danger);
    // Invisible at the start, and no raycast target, so that it does not take touches meant for
    // the controls.
    built.endTimerFeedback->SetAlpha(0);
    built.endTimerFeedback->SetRaycastTarget(false);

    Engine::GameObject& timerBox = UI::CreateRect("TimerContainer", canvas);
    Place(timerBox, {0.5f, 0.95f}, {300, 100});
    // The timer manager gets both the tinted image and the transform of the timer box to work its
    // end-of-time feedback on.
    built.timerManager->SetFeedbackTargets(built.endTimerFeedback, &timerBox.GetTransform());

    built.giveUpButton = &UI::CreateButton("GiveUpButton", canvas, "X", theme.danger);
    Place(built.giveUpButton->GetGameObject(), {0.92f, 0.95f}, {110, 110});
    // Cannot be pressed at first. The game manager receives the button in SetReferences below.
    built.giveUpButton->SetInteractable(false);

    built.countdownBackdrop = &UI::CreateImage("CountdownBackground", canvas, {0, 0, 0, 1});
    built.countdownText = &UI::CreateText("CountdownText", canvas, "3", 220, theme.text);
    built.countdownBackdrop->GetGameObject().SetActive(false);
    built.countdownText->GetGameObject().SetActive(false);
    // Sits on the canvas and not on the text or backdrop, so switching those two off does not
    // switch off the component that runs them.
    built.startTimerUI = &canvas.AddComponent<StartTimerUI>();
    built.startTimerUI->SetTargets(built.countdownText, built.countdownBackdrop,
                                   AudioCueLibrary::Main().Find("Match_Countdown"));

    Engine::GameObject& popupRoot = UI::CreateRect("GiveUpPopup", canvas);
    Engine::Image& shade =
        UI::CreateImage("Background", popupRoot, {0, 0, 0, GiveUpPopup::kBackgroundAlpha});
    Engine::Image& panel = UI::CreatePanel("Panel", popupRoot, theme.panel, theme.cornerRadius);
    Place(panel.GetGameObject(), {0.5f, 0.5f}, {900, 700});
    Engine::Text& title =
        UI::CreateText("Title", panel.GetGameObject(), "Give up?", 60, theme.text);
    // The panel is 700 high, so the anchors 0.85, 0.6, 0.35 and 0.15 put title, pause allowance
    // and the two buttons at heights 595, 420, 245 and 105.
    Place(title.GetGameObject(), {0.5f, 0.85f}, {800, 100});
    Engine::Text& allowance =
        UI::CreateText("PauseTimer", panel.GetGameObject(), "", theme.fontSize, theme.mutedText);
    Place(allowance.GetGameObject(), {0.5f, 0.6f}, {800, 80});
    built.resumeButton =
        &UI::CreateButton("ResumeButton", panel.GetGameObject(), "Resume", theme.primary);
    Place(built.resumeButton->GetGameObject(), {0.5f, 0.35f}, {600, theme.controlHeight});
    built.leaveButton =
        &UI::CreateButton("LeaveButton", panel.GetGameObject(), "Leave", theme.danger);
    Place(built.leaveButton->GetGameObject(), {0.5f, 0.15f}, {600, theme.controlHeight});
    built.giveUpPopup = &popupRoot.AddComponent<GiveUpPopup>();
    // The popup and the pause manager refer to each other. The popup gets its side here, and the
    // pause manager gets the popup at the end of the build.
    built.giveUpPopup->SetReferences(built.gameManager, built.pauseManager, &allowance, "Pause");
    built.giveUpPopup->SetElementToAnimate(&panel.GetGameObject());
    built.giveUpPopup->SetBackgroundToFade(&shade);
    popupRoot.SetActive(false);

    // A null menu falls back to the catalogue's main menu, so GameplayUI and the connectivity
    // popup receive a real scene either way.
    BuildOverlay(built, canvas, menuToLoad ? menuToLoad : &SceneCatalogue::Main().MainMenu());

    built.gameManager->SetReferences(built.scoringManager, built.timerManager, built.questChecker,
                                     built.giveUpButton);
    built.pauseManager->SetReferences(built.gameManager, built.giveUpPopup);

    // A copy of the pointer for the listeners, for the same reason as in BuildOverlay: built is a
    // local that is gone when a button is clicked.
    GiveUpPopup* popup = built.giveUpPopup;
    built.giveUpButton->OnClick().AddListener([popup] { popup->Show(); });
    built.resumeButton->OnClick().AddListener([popup] { popup->Hide(); });
    built.leaveButton->OnClick().AddListener([popup] { popup->LeaveGame(); });
    // Runs last, when all the buttons are under the canvas; one created after this call would need
    // its click sound added separately.
    RequestSFX::AddToButtons(canvas, AudioCueLibrary::Main().Find("Button_Click"));
    return built;
}

// Fits the build into a function that takes a scene. The result can be dropped because the objects
// were made through GameObject::Create and the listeners hold their own pointers.
void BuildGameplayManagersScene(Engine::Scene&) {
    BuildGameplayManagers();
}

}  // namespace Velmora
