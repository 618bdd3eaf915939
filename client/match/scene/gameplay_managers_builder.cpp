#include "client/match/scene/gameplay_managers_builder.hpp"

#include "client/match/lifecycle/game_manager.hpp"
#include "client/match/lifecycle/give_up_popup.hpp"
#include "client/match/lifecycle/pause_manager.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "client/match/timer/start_timer_ui.hpp"
#include "client/match/timer/timer_manager.hpp"
#include "client/meta/quests/quest_checker.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {
namespace {

void Place(Engine::GameObject& object, Engine::Vector2 anchor, Engine::Vector2 size) {
    if (auto* rect = object.GetComponent<Engine::RectTransform>()) {
        rect->SetAnchors(anchor, anchor);
        rect->SetAnchoredPosition({0, 0});
        rect->SetSize(size);
    }
}

}  // namespace

GameplayManagers BuildGameplayManagers() {
    namespace UI = Engine::UiFactory;
    const Engine::UiTheme& theme = UI::Theme();
    GameplayManagers built;

    Engine::GameObject& root = Engine::GameObject::Create("GameplayManagers");
    built.root = &root;
    Engine::GameObject& managers = Engine::GameObject::Create("Managers", &root);
    built.scoringManager = &managers.AddComponent<ScoringManager>();
    built.questChecker = &managers.AddComponent<QuestChecker>();
    built.timerManager = &managers.AddComponent<TimerManager>();
    built.gameManager = &managers.AddComponent<GameManager>();
    built.pauseManager = &managers.AddComponent<PauseManager>();

    Engine::GameObject& canvas = UI::CreateCanvas("GameplayManagersCanvas", 20);
    canvas.SetParent(&root, false);

    built.endTimerFeedback = &UI::CreateImage("EndTimerFeedback", canvas, theme.danger);
    built.endTimerFeedback->SetAlpha(0);
    built.endTimerFeedback->SetRaycastTarget(false);

    Engine::GameObject& timerBox = UI::CreateRect("TimerContainer", canvas);
    Place(timerBox, {0.5f, 0.95f}, {300, 100});
    built.timerManager->SetFeedbackTargets(built.endTimerFeedback, &timerBox.GetTransform());

    built.giveUpButton = &UI::CreateButton("GiveUpButton", canvas, "X", theme.danger);
    Place(built.giveUpButton->GetGameObject(), {0.92f, 0.95f}, {110, 110});
    built.giveUpButton->SetInteractable(false);

    built.countdownBackdrop = &UI::CreateImage("CountdownBackground", canvas, {0, 0, 0, 1});
    built.countdownText = &UI::CreateText("CountdownText", canvas, "3", 220, theme.text);
    built.countdownBackdrop->GetGameObject().SetActive(false);
    built.countdownText->GetGameObject().SetActive(false);
    built.startTimerUI = &canvas.AddComponent<StartTimerUI>();
    built.startTimerUI->SetTargets(built.countdownText, built.countdownBackdrop, nullptr);

    Engine::GameObject& popupRoot = UI::CreateRect("GiveUpPopup", canvas);
    Engine::Image& shade =
        UI::CreateImage("Background", popupRoot, {0, 0, 0, GiveUpPopup::kBackgroundAlpha});
    Engine::Image& panel = UI::CreatePanel("Panel", popupRoot, theme.panel, theme.cornerRadius);
    Place(panel.GetGameObject(), {0.5f, 0.5f}, {900, 700});
    Engine::Text& title =
        UI::CreateText("Title", panel.GetGameObject(), "Give up?", 60, theme.text);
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
    built.giveUpPopup->SetReferences(built.gameManager, built.pauseManager, &allowance, "Pause");
    built.giveUpPopup->SetElementToAnimate(&panel.GetGameObject());
    built.giveUpPopup->SetBackgroundToFade(&shade);
    popupRoot.SetActive(false);

    built.gameManager->SetReferences(built.scoringManager, built.timerManager, built.questChecker,
                                     built.giveUpButton);
    built.pauseManager->SetReferences(built.gameManager, built.giveUpPopup);

    GiveUpPopup* popup = built.giveUpPopup;
    built.giveUpButton->OnClick().AddListener([popup] { popup->Show(); });
    built.resumeButton->OnClick().AddListener([popup] { popup->Hide(); });
    built.leaveButton->OnClick().AddListener([popup] { popup->LeaveGame(); });
    return built;
}

}  // namespace Velmora
