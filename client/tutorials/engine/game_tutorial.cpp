/*
 * Plays a tutorial as a list of steps, which can show dialogue or a rule card, toggle named scene
 * objects and call registered functions. NextStep moves it forward, and taps, awaited actions and
 * finished rule cards all lead there. The running, listening and rule-pending flags, with the
 * current step, decide whether such a call counts. Scene targets and step functions must be
 * registered before a step names them. A run ends in StopTutorial, or in AbandonTutorial when a
 * wait times out. Overlay tweens use unscaled time, so they keep going while the tutorial slows or
 * stops the game.
 */
#include "client/tutorials/engine/game_tutorial.hpp"

#include <vector>

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/input/touch_blocker.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/typewriter.hpp"

namespace Velmora {
namespace {

// These times are in seconds of unscaled time.
constexpr float kFade = 0.2f;
constexpr float kBubbleDelay = 0.1f;
constexpr float kRuleFade = 0.3f;
constexpr float kOverlayFade = 0.5f;
// Also times the fade of the end buttons.
constexpr float kBubbleMove = 0.5f;

// Holds plain pointers without owning them: Awake adds an instance, OnDestroy and the destructor
// take it out.
std::vector<GameTutorial*>& LiveTutorials() {
    static std::vector<GameTutorial*> tutorials;
    return tutorials;
}

// A null group counts as hidden, and one partway through a fade counts as visible.
bool IsVisible(const Engine::OpacityGroup* group) {
    return group && group->Alpha() > 0.0f;
}

}  // namespace

GameTutorial::GameTutorial() {
    // These built-in functions ignore whatever arguments a step passes.
    RegisterStepFunction("HideMoveableHighlight",
                         [this](const std::vector<std::string>&) { HideMoveableHighlight(); });
    RegisterStepFunction("ResetDialogueBubblePosition", [this](const std::vector<std::string>&) {
        ResetDialogueBubblePosition();
    });
    RegisterStepFunction("DisplayEndButtons",
                         [this](const std::vector<std::string>&) { DisplayEndButtons(); });
    RegisterStepFunction("HideEndButtons",
                         [this](const std::vector<std::string>&) { HideEndButtons(); });
}

GameTutorial::~GameTutorial() {
    // Does nothing when OnDestroy has already removed the pointer.
    std::erase(LiveTutorials(), this);
}

void GameTutorial::RegisterStepFunction(std::string name, StepFunction function) {
    // A second registration under the same name replaces the first.
    stepFunctions_[std::move(name)] = std::move(function);
}

void GameTutorial::RegisterSceneTarget(std::string name, Engine::GameObject* target) {
    // A null target still registers its name, so UnknownNames does not list it and ToggleStep
    // passes over it.
    sceneTargets_[std::move(name)] =
        target ? target->Ref() : Engine::ObjectRef<Engine::GameObject>{};
}

bool GameTutorial::HasStepFunction(const std::string& name) const {
    return stepFunctions_.contains(name);
}

// Checks the content against both registries without playing it. A name unknown in two steps is
// listed twice.
std::vector<std::string> GameTutorial::UnknownNames() const {
    std::vector<std::string> unknown;
    for (const GameTutorialStep& step : content_._tutorialSteps) {
        for (const StepFunctionCall& call : step.functionsOnStep) {
            if (!HasStepFunction(call.name)) unknown.push_back(call.name);
        }
        for (const std::string& name : step.gameObjectsToDisplay) {
            if (!sceneTargets_.contains(name)) unknown.push_back(name);
        }
    }
    return unknown;
}

// Points into content_, so the steps must not be replaced while a caller holds the result. Null
// before the first step and after an abandoned run.
const GameTutorialStep* GameTutorial::CurrentStep() const {
    return _currentStep ? &content_._tutorialSteps[*_currentStep] : nullptr;
}

bool GameTutorial::IsTyping() const {
    return overlay_._textAnimator && overlay_._textAnimator->IsTyping();
}

bool GameTutorial::IsBackgroundBlocking() const {
    return overlay_._dialogueBackground && overlay_._dialogueBackground->RaycastTarget();
}

const std::vector<GameTutorial*>& GameTutorial::Instances() {
    return LiveTutorials();
}

void GameTutorial::Awake() {
    LiveTutorials().push_back(this);
    SubscribeWhileEnabled<GameEvent::OnStartTutorial>(this, &GameTutorial::StartTutorial);
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &GameTutorial::ResetGame);
    SubscribeWhileEnabled<GameEvent::SkipTutorial>(this, &GameTutorial::SkipTutorial);
    // Heard while enabled, acted on only while a step waits: one listener however often a
    // step starts waiting.
    SubscribeWhileEnabled<GameEvent::OnTutorialAction>(this, &GameTutorial::OnTutorialAction);
}

void GameTutorial::OnEnable() {
    if (overlay_._ruleContainerCG) overlay_._ruleContainerCG->SetAlpha(0);
    if (overlay_._dialogueBubble) {
        overlay_._dialogueBubble->SetAlpha(0);
        overlay_._dialogueBubble->SetBlocksInput(false);
    }
    if (overlay_._dialogueBackground) overlay_._dialogueBackground->SetAlpha(0);
    // Read on each enable; this is the place ResetDialogueBubblePosition returns to.
    if (overlay_._dialogueBubbleRT)
        _initialDialogueBubblePos = overlay_._dialogueBubbleRT->AnchoredPosition();
}

void GameTutorial::OnDisable() {
    listening_ = false;
    // The block is held under this object, so it has to be given back if the object is disabled
    // during a blocking step.
    Engine::TouchBlocker::Release(this);
}

void GameTutorial::OnDestroy() {
    std::erase(LiveTutorials(), this);
    // The rule timer's callbacks capture this, so they must be stopped before the object is gone.
    KillRuleTimer();
    Engine::TouchBlocker::Release(this);
    Engine::Tweens::KillTarget(this);
}

void GameTutorial::StartTutorial(GameSO*) {
    // A start event during a run is ignored; it does not restart the steps.
    if (running_) return;
    Engine::Log::Info("Start tuto " + GetGameObject().Name());
    running_ = true;
    // The step of an earlier run may still be current, and NextStep would try to hide its objects.
    _currentStep.reset();
    _tutorialIndex = 0;
    if (overlay_._tutorialContainer) overlay_._tutorialContainer->SetActive(true);
    if (overlay_._tutorialContainerCG) {
        // A fade left by ResetGame ends by deactivating the container, which would hide the new
        // run.
        Engine::Tweens::KillTarget(overlay_._tutorialContainerCG);
        overlay_._tutorialContainerCG->SetAlpha(1);
    }
    TrackEvent(content_._tutorialStartEvent);
    NextStep();
}

// Leaves the current step and enters the next. _tutorialIndex is the step to enter, one ahead of
// _currentStep: with 3 steps, the first move gives current 0 and index 1, and after the third the
// index is 3, so the next one stops the tutorial.
void GameTutorial::NextStep() {
    if (!running_) return;
    const GameTutorialStep* current = CurrentStep();
    // While a tap step is still typing, the call only completes the text; it takes another to move
    // on.
    if (current && current->showDialogue && current->waitingForAction == WaitForAction::None &&
        IsTyping()) {
        overlay_._textAnimator->Skip();
        return;
    }
    if (static_cast<std::size_t>(_tutorialIndex) >= content_._tutorialSteps.size()) {
        // The last step stays current here, so its objects remain until ResetGame hides them.
        StopTutorial(false);
        return;
    }
    // Hiding comes before showing: a target named by both steps ends up shown, because the second
    // ToggleStep kills the tween of the first.
    if (current) ToggleStep(*current, false);
    _currentStep = static_cast<std::size_t>(_tutorialIndex);
    ++_tutorialIndex;
    const GameTutorialStep& step = content_._tutorialSteps[*_currentStep];
    Engine::Log::Info(GetGameObject().Name() + " step " + std::to_string(_tutorialIndex) +
                      " waits for " + std::string(WaitForActionName(step.waitingForAction)));
    // Off while the step is set up, so an action raised by the step's own functions does not
    // complete it.
    listening_ = false;
    ShowDialogue(step);
    ShowRule(step);
    ToggleStep(step, true);
    UpdateTouchBlock(step);
    // Lets the test below notice a nested NextStep. If a function moves from step 2 to step 3, the
    // inner call has already set listening_ for step 3, and this one must not touch it.
    const std::size_t index = *_currentStep;
    CallStepFunctions(step);
    // A step function may have ended the tutorial or moved it on.
    if (running_ && _currentStep == index && step.waitingForAction != WaitForAction::None)
        listening_ = true;
}

// A tap counts only on a step that waits for no action and shows no rule; rule cards move on by
// their own timer.
void GameTutorial::Tap() {
    const GameTutorialStep* step = CurrentStep();
    if (!running_ || !step || step->waitingForAction != WaitForAction::None || step->showRuleInfo ||
        rulePending_)
        return;
    NextStep();
}

void GameTutorial::OnTutorialAction(WaitForAction actionDone) {
    const GameTutorialStep* step = CurrentStep();
    // An action other than the awaited one is dropped, not queued, and the wait goes on.
    if (!running_ || !listening_ || !step || step->waitingForAction != actionDone) return;
    listening_ = false;
    NextStep();
}

// With `tutorialRepeated` true the run ends without being recorded: the session's tutorial state,
// the stored key and the background's raycasts are left as they are. The end events go out in both
// cases.
void GameTutorial::StopTutorial(bool tutorialRepeated) {
    if (!running_) return;
    // Cleared before the events, so a listener that calls StopTutorial again returns at the test
    // above.
    running_ = false;
    listening_ = false;
    HideEndButtons();
    Engine::TouchBlocker::Release(this);
    if (!tutorialRepeated) {
        Engine::Log::Info("True tutorial end");
        if (overlay_._dialogueBackground) overlay_._dialogueBackground->SetRaycastTarget(false);
        if (SessionManager* session = SessionManager::Instance()) session->SetTutorialState(false);
        Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
        prefs.SetInt(content_._gameTutorialKey, 1);
        prefs.Save();
    }
    KillRuleTimer();
    TrackEvent(content_._tutorialEndEvent);
    EventManager::Get<GameEvent::OnEndTutorial>().Invoke();
    // Comes after the end event because ResetGame asks the match session whether it is still in a
    // tutorial before it fades the overlay.
    if (content_._hideOnTutorialEnd) ResetGame();
}

// Changes only the alpha. Unlike FadeGroup it leaves input blocking as it was, so
// RevealDialogueBubble need not restore it.
void GameTutorial::HideDialogueBubble() {
    if (!overlay_._dialogueBubble) return;
    Engine::Tweens::KillTarget(overlay_._dialogueBubble);
    Engine::Tweens::Fade(*overlay_._dialogueBubble, 0.0f, 0.05f).SetUnscaled();
}

void GameTutorial::RevealDialogueBubble() {
    if (!overlay_._dialogueBubble) return;
    Engine::Tweens::KillTarget(overlay_._dialogueBubble);
    // Full alpha is reached 0.7 seconds after the call: 0.5 of delay, then 0.2 of fade.
    Engine::Tweens::Fade(*overlay_._dialogueBubble, 1.0f, 0.2f).SetDelay(0.5f).SetUnscaled();
}

// Tests `ready` once a frame. False means the run ended or the time ran out, and in the second
// case the tutorial is already abandoned, so the caller need only return. `ready` is held by
// reference across frames and must live until the task ends.
Engine::Task<bool> GameTutorial::WaitForOrAbandon(const std::function<bool()>& ready,
                                                  double seconds) {
    const double giveUpAt = Engine::Time::UnscaledTime() + seconds;
    // Tested ahead of the deadline, so a condition met on the last frame still gives true.
    while (!ready()) {
        if (!IsRunning()) co_return false;
        if (Engine::Time::UnscaledTime() > giveUpAt) {
            AbandonTutorial();
            co_return false;
        }
        co_await Engine::NextFrame();
    }
    co_return true;
}

// Ends the run without storing the completion key or sending the end event, so it does not count
// as completed.
void GameTutorial::AbandonTutorial() {
    Engine::Log::Warning("Tutorial " + GetGameObject().Name() + " found no target; abandoned");
    running_ = false;
    listening_ = false;
    KillRuleTimer();
    Engine::TouchBlocker::Release(this);
    if (SessionManager* session = SessionManager::Instance()) session->SetTutorialState(false);
    // Needs the current step to know which objects to hide, so _currentStep is reset only
    // afterwards.
    ResetGame();
    _currentStep.reset();
    // Closes the overlay at once, without waiting for a fade.
    if (overlay_._tutorialContainer) overlay_._tutorialContainer->SetActive(false);
}

void GameTutorial::ResetGame() {
    if (const GameTutorialStep* step = CurrentStep()) ToggleStep(*step, false);
    Engine::TouchBlocker::Release(this);
    // The overlay stays up while the match session is still in its tutorial.
    if (!MatchSession::Current().IsInTutorial() && overlay_._tutorialContainerCG) {
        Engine::OpacityGroup& group = *overlay_._tutorialContainerCG;
        Engine::Tweens::KillTarget(&group);
        Engine::GameObject* container = overlay_._tutorialContainer;
        // The container is switched off only when the fade is over; doing it earlier would cut the
        // fade short.
        Engine::Tweens::Fade(group, 0.0f, kOverlayFade).SetUnscaled().OnComplete([container] {
            if (container) container->SetActive(false);
        });
    }
    // Stopped before the scale is restored; a running tween would overwrite the 1 on its next
    // update.
    Engine::Tweens::KillTarget(TimeScaleTweenTarget());
    Engine::Time::SetTimeScale(1.0f);
}

// The address of a static serves as the tween key. All tutorials share it because the time scale
// is global, so a new tween replaces one started by another tutorial.
const void* GameTutorial::TimeScaleTweenTarget() {
    static const int target = 0;
    return &target;
}

void GameTutorial::TweenTimeScale(float scale, float seconds) {
    Engine::Tweens::KillTarget(TimeScaleTweenTarget());
    // Runs on unscaled time, or it would slow itself down and stand still once the scale reached
    // 0.
    Engine::Tweens::To([] { return Engine::Time::TimeScale(); },
                       [](float value) { Engine::Time::SetTimeScale(value); }, scale, seconds)
        .SetUnscaled()
        .SetTarget(TimeScaleTweenTarget());
}

// Handles three cases: dialogue is shown; with neither dialogue nor rule the bubble is hidden;
// with a rule alone the bubble is left for ShowRule, which checks whether it is still visible.
void GameTutorial::ShowDialogue(const GameTutorialStep& step) {
    const bool waitsForTap = step.waitingForAction == WaitForAction::None;
    if (step.showDialogue) {
        // Fades in only from hidden, so dialogue steps in a row change the text without a new
        // fade.
        if (!IsVisible(overlay_._dialogueBubble)) {
            FadeBackground(kBackgroundAlpha, kFade);
            FadeGroup(overlay_._dialogueBubble, 1.0f, kFade, kBubbleDelay);
        }
        if (overlay_._textAnimator) {
            std::string text = step.dialogueToShow;
            // A named table takes precedence over the literal text.
            if (!step.localizedTable.empty())
                text = Engine::Localization::Main().Get(step.localizedTable, step.localizedKey);
            overlay_._textAnimator->Show(std::move(text));
        }
        FadeGroup(overlay_._tapAnywhereText, waitsForTap ? 1.0f : 0.0f, kFade);
    } else if (!step.showRuleInfo) {
        if (!step.showBackground) FadeBackground(0.0f, kFade);
        FadeGroup(overlay_._dialogueBubble, 0.0f, kFade);
        FadeGroup(overlay_._tapAnywhereText, 0.0f, kFade);
    }
    // Follows isBackgroundActive alone, not the alpha, so a transparent background can still catch
    // taps.
    if (overlay_._dialogueBackground)
        overlay_._dialogueBackground->SetRaycastTarget(step.isBackgroundActive);
}

void GameTutorial::ShowRule(const GameTutorialStep& step) {
    if (!step.showRuleInfo) return;
    if (IsVisible(overlay_._dialogueBubble)) {
        FadeGroup(overlay_._dialogueBubble, 0.0f, kFade);
        FadeGroup(overlay_._tapAnywhereText, 0.0f, kFade);
        if (!step.showBackground) FadeBackground(0.0f, kFade);
    } else {
        FadeBackground(step.showBackground ? kBackgroundAlpha : 0.0f, kFade);
    }
    if (ruleCardFactory_ && overlay_._ruleContainer)
        ruleCard_ = ruleCardFactory_(step.ruleToShow, overlay_._ruleContainer);
    FadeGroup(overlay_._ruleContainerCG, 1.0f, kRuleFade);
    rulePending_ = true;
    // The card fades in, holds for ruleDuration and fades out. With a ruleDuration of 2, the
    // fade-out starts at 2.3 seconds and FinishRule runs at 2.6.
    _showRuleTween =
        Engine::Tweens::DelayedCall(
            step.ruleDuration + kRuleFade,
            [this] {
                if (overlay_._ruleContainerCG) {
                    Engine::Tweens::KillTarget(overlay_._ruleContainerCG);
                    // The handle now names the fade, so KillRuleTimer can stop whichever phase is
                    // running.
                    _showRuleTween =
                        Engine::Tweens::Fade(*overlay_._ruleContainerCG, 0.0f, kRuleFade)
                            .SetUnscaled()
                            .OnComplete([this] { FinishRule(); });
                } else {
                    // Without a group to fade the same time passes, so the step lasts equally
                    // long.
                    _showRuleTween =
                        Engine::Tweens::DelayedCall(kRuleFade, [this] { FinishRule(); })
                            .SetUnscaled()
                            .SetTarget(this);
                }
            })
            .SetUnscaled()
            .SetTarget(this);
}

void GameTutorial::FinishRule() {
    // The rule's state is cleared before NextStep, which may show another rule and set it again.
    rulePending_ = false;
    _showRuleTween = {};
    if (ruleCard_) Engine::World::Destroy(*ruleCard_);
    ruleCard_ = nullptr;
    NextStep();
}

// Stops either phase without moving on. FinishRule will not run then, so the card is destroyed
// here.
void GameTutorial::KillRuleTimer() {
    _showRuleTween.Kill();
    _showRuleTween = {};
    rulePending_ = false;
    if (ruleCard_) Engine::World::Destroy(*ruleCard_);
    ruleCard_ = nullptr;
}

void GameTutorial::ToggleStep(const GameTutorialStep& step, bool show) {
    for (const std::string& name : step.gameObjectsToDisplay) {
        Engine::GameObject* object = FindTarget(name);
        if (!object) continue;
        Engine::Transform& transform = object->GetTransform();
        Engine::Tweens::KillTarget(&transform);
        if (show) {
            // Zero scale is set before activation, so the object does not flash at its old size.
            transform.SetLocalScale({0, 0, 0});
            object->SetActive(true);
            Engine::Tweens::Scale(transform, 1.0f, kFade).SetUnscaled();
        } else {
            // The object may be destroyed during the fade, so the callback holds a reference it
            // can test, not a plain pointer.
            Engine::ObjectRef<Engine::GameObject> ref = object->Ref();
            Engine::Tweens::Scale(transform, 0.0f, kFade).SetUnscaled().OnComplete([ref] {
                if (Engine::GameObject* target = ref.Get()) target->SetActive(false);
            });
        }
    }
}

void GameTutorial::CallStepFunctions(const GameTutorialStep& step) {
    for (const StepFunctionCall& call : step.functionsOnStep) {
        const auto found = stepFunctions_.find(call.name);
        if (found == stepFunctions_.end()) {
            Engine::Log::Error("Tutorial " + GetGameObject().Name() + ": no step function \"" +
                               call.name + "\"");
            // An unknown name does not stop the step; the other functions still run.
            continue;
        }
        found->second(call.args);
        // A function that ends the tutorial also cancels the rest of the list.
        if (!running_) return;
    }
}

void GameTutorial::UpdateTouchBlock(const GameTutorialStep& step) {
    // A step that waits for an action and shows no rule leaves touches free even with an active
    // background, so the player can carry out the action.
    const bool waitsForTapOrRule =
        step.waitingForAction == WaitForAction::None || step.showRuleInfo;
    if (waitsForTapOrRule && step.isBackgroundActive)
        Engine::TouchBlocker::Block(this);
    else
        Engine::TouchBlocker::Release(this);
}

void GameTutorial::FadeBackground(float alpha, float duration) {
    Engine::Image* background = overlay_._dialogueBackground;
    if (!background) return;
    Engine::Tweens::KillTarget(background);
    // The tween works through a getter and a setter, so it needs the explicit target for the
    // KillTarget above to find it next time.
    Engine::Tweens::To([background] { return background->Alpha(); },
                       [background](float a) { background->SetAlpha(a); }, alpha, duration)
        .SetUnscaled()
        .SetTarget(background);
}

void GameTutorial::FadeGroup(Engine::OpacityGroup* group, float alpha, float duration,
                             float delay) {
    if (!group) return;
    // A faded-out part must not catch the taps meant for what lies under it.
    group->SetBlocksInput(alpha > 0.0f);
    Engine::Tweens::KillTarget(group);
    // Only the alpha waits for the delay; input blocking has already changed.
    Engine::Tweens::Fade(*group, alpha, duration).SetDelay(delay).SetUnscaled();
}

void GameTutorial::TrackEvent(const std::string& token) const {
    // An empty token means there is no event to send.
    if (!token.empty()) MatchSession::Current().TrackEvent(token);
}

// Null for a name that was not registered as well as for a target that no longer exists.
Engine::GameObject* GameTutorial::FindTarget(const std::string& name) const {
    const auto found = sceneTargets_.find(name);
    return found == sceneTargets_.end() ? nullptr : found->second.Get();
}

void GameTutorial::UpdateHighlight(Engine::Vector2 center, float sizeX, float sizeY) {
    Engine::RectTransform* highlight = overlay_._moveableHighlight;
    if (!highlight) return;
    Engine::Transform& transform = highlight->GetTransform();
    // A hide still running would deactivate the highlight when it completes.
    Engine::Tweens::KillTarget(&transform);
    highlight->SetAnchoredPosition(center);
    highlight->SetSizeDelta({sizeX, sizeY});
    // Position and size jump to the new place; only the scale is animated, from 0 to 1.
    transform.SetLocalScale({0, 0, 0});
    highlight->GetGameObject().SetActive(true);
    Engine::Tweens::Scale(transform, 1.0f, kFade).SetUnscaled();
}

void GameTutorial::HideMoveableHighlight() {
    Engine::RectTransform* highlight = overlay_._moveableHighlight;
    if (!highlight) return;
    Engine::Transform& transform = highlight->GetTransform();
    Engine::Tweens::KillTarget(&transform);
    Engine::ObjectRef<Engine::GameObject> ref = highlight->GetGameObject().Ref();
    Engine::Tweens::Scale(transform, 0.0f, kFade).SetUnscaled().OnComplete([ref] {
        if (Engine::GameObject* target = ref.Get()) target->SetActive(false);
    });
}

void GameTutorial::MoveDialogueBubble(Engine::Vector2 newPosition) {
    Engine::RectTransform* bubble = overlay_._dialogueBubbleRT;
    if (!bubble) return;
    // A call during a move drops the old move and continues from where the bubble is.
    Engine::Tweens::KillTarget(bubble);
    Engine::Tweens::AnchorPos(*bubble, newPosition, kBubbleMove).SetUnscaled();
}

void GameTutorial::ResetDialogueBubblePosition() {
    MoveDialogueBubble(_initialDialogueBubblePos);
}

void GameTutorial::DisplayEndButtons() {
    if (!overlay_._endButtonsCG) return;
    if (overlay_._dialogueBubble) overlay_._dialogueBubble->SetInteractable(true);
    FadeGroup(overlay_._endButtonsCG, 1.0f, kBubbleMove);
    // FadeGroup handles alpha and input blocking only, so interactability is set separately.
    overlay_._endButtonsCG->SetInteractable(true);
    overlay_._endButtonsCG->SetBlocksInput(true);
    FadeGroup(overlay_._tapAnywhereText, 0.0f, kFade);
}

void GameTutorial::HideEndButtons() {
    if (!overlay_._endButtonsCG) return;
    FadeGroup(overlay_._endButtonsCG, 0.0f, kBubbleMove);
    // Switched off at once, so a press during the half-second fade does nothing.
    overlay_._endButtonsCG->SetInteractable(false);
    overlay_._endButtonsCG->SetBlocksInput(false);
}

}  // namespace Velmora
