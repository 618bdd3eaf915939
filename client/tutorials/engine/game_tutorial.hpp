#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/core/types/wait_for_action.hpp"
#include "client/tutorials/engine/game_tutorial_step.hpp"
#include "client/tutorials/engine/tutorial_content.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/math/vector.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora {

class GameSO;

namespace Engine {
class Button;
class GameObject;
class Image;
class OpacityGroup;
class RectTransform;
class Typewriter;
}  // namespace Engine

// A guided tutorial: an ordered list of steps, each showing a typed dialogue, a timed rule
// card or objects, and waiting for a tap or for one player action reported on the bus.
// Subclasses register the step functions their content names and extend ResetGame.
class GameTutorial : public Engine::Component {
  public:
    // The overlay's parts; any may be absent.
    struct Overlay {
        Engine::GameObject* _tutorialContainer = nullptr;
        Engine::OpacityGroup* _tutorialContainerCG = nullptr;
        Engine::Typewriter* _textAnimator = nullptr;
        Engine::Image* _dialogueBackground = nullptr;
        Engine::OpacityGroup* _dialogueBubble = nullptr;
        Engine::RectTransform* _dialogueBubbleRT = nullptr;
        Engine::OpacityGroup* _tapAnywhereText = nullptr;
        Engine::OpacityGroup* _endButtonsCG = nullptr;
        Engine::GameObject* _ruleContainer = nullptr;
        Engine::OpacityGroup* _ruleContainerCG = nullptr;
        Engine::RectTransform* _moveableHighlight = nullptr;
    };
    using StepFunction = std::function<void(const std::vector<std::string>& args)>;
    // Builds a step's rule card under `parent` from its ruleToShow.
    using RuleCardFactory =
        std::function<Engine::GameObject*(const std::string& rule, Engine::GameObject* parent)>;

    static constexpr float kBackgroundAlpha = 0.91f;

    // Registers the engine's own step functions (the highlight, the bubble, the end buttons).
    GameTutorial();
    ~GameTutorial() override;

    void SetOverlay(const Overlay& overlay) { overlay_ = overlay; }
    const Overlay& GetOverlay() const { return overlay_; }
    void SetContent(TutorialContent content) { content_ = std::move(content); }
    const TutorialContent& Content() const { return content_; }
    void SetRuleCardFactory(RuleCardFactory factory) { ruleCardFactory_ = std::move(factory); }
    void RegisterStepFunction(std::string name, StepFunction function);
    void RegisterSceneTarget(std::string name, Engine::GameObject* target);
    bool HasStepFunction(const std::string& name) const;
    // Names the content uses that nothing registered (a content error).
    std::vector<std::string> UnknownNames() const;

    // On OnStartTutorial while enabled; ignored while already running.
    void StartTutorial(GameSO* gameData);
    // Advances without any guard (the end of a rule, an awaited action, a step function).
    void NextStep();
    // The tap-anywhere action: advances only a step that waits for a tap and shows no rule.
    void Tap();
    void StopTutorial(bool tutorialRepeated);
    // true stops without storing completion; false completes.
    void SkipTutorial(bool tutorialRepeated) { StopTutorial(tutorialRepeated); }
    void OnTutorialAction(WaitForAction actionDone);
    virtual void ResetGame();

    void UpdateHighlight(Engine::Vector2 center, float sizeX, float sizeY);
    void HideMoveableHighlight();
    void MoveDialogueBubble(Engine::Vector2 newPosition);
    void ResetDialogueBubblePosition();
    void DisplayEndButtons();
    void HideEndButtons();

    // What the probe and tests read.
    bool IsRunning() const { return running_; }
    int TutorialIndex() const { return _tutorialIndex; }
    const GameTutorialStep* CurrentStep() const;
    bool IsListeningForAction() const { return listening_; }
    bool IsRulePending() const { return rulePending_; }
    bool IsTyping() const;
    bool IsBackgroundBlocking() const;
    // The buttons that report to this tutorial now (its triggers); none by default.
    virtual std::vector<Engine::Button*> ActiveTriggers() const { return {}; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every tutorial that has woken and is not destroyed (what the probe looks through).
    static const std::vector<GameTutorial*>& Instances();

    // What the time-scale tween targets, so a reset can kill it.
    static const void* TimeScaleTweenTarget();

  protected:
    // Tweens the time scale to `scale` over `seconds` of real time; a new tween replaces the
    // running one.
    static void TweenTimeScale(float scale, float seconds);
    // The step functions' way to end a tutorial whose target is gone: nothing is stored.
    void AbandonTutorial();
    // Fades the dialogue bubble out at once, for a step that points at the menu itself, and
    // back in once the step has framed its target.
    void HideDialogueBubble();
    void RevealDialogueBubble();
    // Frame by frame until `ready` holds (true); false once the tutorial stops, or when
    // `seconds` of real time pass first, after abandoning it so the menu cannot stay framed.
    Engine::Task<bool> WaitForOrAbandon(const std::function<bool()>& ready, double seconds);

  private:
    void ShowDialogue(const GameTutorialStep& step);
    void ShowRule(const GameTutorialStep& step);
    void FinishRule();
    void ToggleStep(const GameTutorialStep& step, bool show);
    void CallStepFunctions(const GameTutorialStep& step);
    void UpdateTouchBlock(const GameTutorialStep& step);
    void KillRuleTimer();
    void FadeBackground(float alpha, float duration);
    void FadeGroup(Engine::OpacityGroup* group, float alpha, float duration, float delay = 0.0f);
    void TrackEvent(const std::string& token) const;
    Engine::GameObject* FindTarget(const std::string& name) const;

    Overlay overlay_;
    TutorialContent content_;
    RuleCardFactory ruleCardFactory_;
    std::map<std::string, StepFunction, std::less<>> stepFunctions_;
    std::map<std::string, Engine::ObjectRef<Engine::GameObject>, std::less<>> sceneTargets_;
    std::optional<std::size_t> _currentStep;
    int _tutorialIndex = 0;
    Engine::Vector2 _initialDialogueBubblePos;
    Engine::TweenHandle _showRuleTween;
    Engine::GameObject* ruleCard_ = nullptr;
    bool running_ = false;
    bool listening_ = false;
    bool rulePending_ = false;
};

}  // namespace Velmora
