/*
 * Creates the objects a tutorial draws over the game and gathers them in an Overlay for it to
 * drive. Build makes the canvas with a tap-catching background, a highlight frame, a container for
 * rules and the dialogue bubble, and returns with the canvas still hidden. Taps on the background
 * and on the bubble both end in the tutorial's Tap. BuildRuleCard works on its own and adds one
 * card to the parent it is given.
 */
#include "client/tutorials/engine/tutorial_overlay_builder.hpp"

#include "engine/core/game_object.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/typewriter.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {
namespace {

namespace UiFactory = Engine::UiFactory;
using Engine::GameObject;

constexpr Engine::Color kHighlightColor{1.0f, 0.86f, 0.1f, 1.0f};
constexpr float kHighlightWidth = 6.0f;
constexpr Engine::Vector2 kBubbleSize{940.0f, 300.0f};
// With the size above, the bubble covers 70 to 1010 across and 270 to 570 up.
constexpr Engine::Vector2 kBubbleHome{540.0f, 420.0f};

// A rectangle placed by its centre, in canvas units from the parent's bottom-left corner.
Engine::RectTransform& PlaceFromBottomLeft(GameObject& object, Engine::Vector2 size,
                                           Engine::Vector2 center) {
    // Used without a check, so the object must already have a RectTransform.
    auto* rect = object.GetComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(center);
    return *rect;
}

void BuildBubble(GameObject& container, GameTutorial& tutorial, GameTutorial::Overlay& overlay) {
    const Engine::UiTheme& theme = UiFactory::Theme();
    Engine::Image& bubble = UiFactory::CreatePanel("DialogueBubble", container,
                                                   Engine::Color::White(), theme.cornerRadius);
    GameObject& object = bubble.GetGameObject();
    overlay._dialogueBubbleRT = &PlaceFromBottomLeft(object, kBubbleSize, kBubbleHome);
    overlay._dialogueBubble = &object.AddComponent<Engine::OpacityGroup>();
    // The bubble gets its own button so that a tap on it counts like one on the background. The
    // listener holds the tutorial by reference, so the tutorial must outlive the button.
    object.AddComponent<Engine::Button>().OnClick().AddListener([&tutorial] { tutorial.Tap(); });
    // The tail points up at what the bubble talks about.
    Engine::Image& tail = UiFactory::CreatePanel("Tail", object, Engine::Color::White(), 8.0f);
    // Centred on the middle of the bubble's top edge, at (470, 300). Turned by 45 degrees, the
    // 60-unit square shows as a point about 42 units high above that edge.
    PlaceFromBottomLeft(tail.GetGameObject(), {60, 60}, {kBubbleSize.x * 0.5f, kBubbleSize.y});
    tail.GetGameObject().GetTransform().SetLocalRotation(
        Engine::Quaternion::Euler({0.0f, 0.0f, 45.0f}));
    tail.SetRaycastTarget(false);
    Engine::Text& text =
        UiFactory::CreateText("Dialogue", object, "", theme.fontSize, theme.background);
    // The dialogue takes the upper three quarters and the tap hint the lower quarter, so the two
    // do not overlap.
    UiFactory::Span(text.GetGameObject(), {0, 0.25f}, {1, 1}, {40, 0}, {40, 30});
    // The text is created empty; the typewriter handed to the overlay sits on the same object.
    overlay._textAnimator = &text.GetGameObject().AddComponent<Engine::Typewriter>();
    Engine::Text& tap = UiFactory::CreateText(
        "TapAnywhere", object,
        Engine::Localization::Main().Get("Game_General", "Tutorial_TapToContinue"), 28.0f,
        theme.mutedText);
    UiFactory::Span(tap.GetGameObject(), {0, 0}, {1, 0.25f});
    overlay._tapAnywhereText = &tap.GetGameObject().AddComponent<Engine::OpacityGroup>();
}

}  // namespace

GameTutorial::Overlay TutorialOverlayBuilder::Build(GameTutorial& tutorial) {
    GameTutorial::Overlay overlay;
    GameObject& canvas = UiFactory::CreateCanvas("TutorialOverlayCanvas", kOverlayOrder);
    // The canvas itself is the container, so switching it on or off takes everything below it
    // along, including a hand added later.
    overlay._tutorialContainer = &canvas;
    overlay._tutorialContainerCG = &canvas.AddComponent<Engine::OpacityGroup>();

    // Fully transparent: it is there for its button, not to be seen.
    Engine::Image& background =
        UiFactory::CreateImage("DialogueBackground", canvas, Engine::Color{0, 0, 0, 0});
    background.GetGameObject().AddComponent<Engine::Button>().OnClick().AddListener(
        [&tutorial] { tutorial.Tap(); });
    overlay._dialogueBackground = &background;

    // A plain rectangle: its outline is drawn as a frame, leaving what it frames visible.
    Engine::Image& highlight =
        UiFactory::CreateImage("MoveableHighlight", canvas, Engine::Color{0, 0, 0, 0});
    highlight.SetOutline(kHighlightColor, kHighlightWidth);
    // Without this the frame could catch the taps meant for what it surrounds.
    highlight.SetRaycastTarget(false);
    // Size and place are just starting values, as the highlight is hidden below until it is
    // needed.
    overlay._moveableHighlight =
        &PlaceFromBottomLeft(highlight.GetGameObject(), {100, 100}, {0, 0});
    highlight.GetGameObject().SetActive(false);

    GameObject& rules = UiFactory::CreateRect("RuleContainer", canvas);
    overlay._ruleContainer = &rules;
    overlay._ruleContainerCG = &rules.AddComponent<Engine::OpacityGroup>();
    // Rules shown here must not keep taps from the button behind them.
    overlay._ruleContainerCG->SetBlocksInput(false);

    BuildBubble(canvas, tutorial, overlay);
    // Hidden last, once all parts are in place; the canvas stays off until something activates it.
    canvas.SetActive(false);
    return overlay;
}

// Returns null without a parent. A rule with no entry in the text table is shown as it was passed
// in, so a key and a plain sentence both work.
GameObject* TutorialOverlayBuilder::BuildRuleCard(const std::string& rule, GameObject* parent) {
    if (!parent) return nullptr;
    const Engine::UiTheme& theme = UiFactory::Theme();
    Engine::Image& card =
        UiFactory::CreatePanel("RuleCard", *parent, theme.panel, theme.cornerRadius);
    // Leaves 8% free on either side and takes the middle fifth of the parent's height.
    UiFactory::Span(card.GetGameObject(), {0.08f, 0.4f}, {0.92f, 0.6f});
    card.SetRaycastTarget(false);
    Engine::Localization& texts = Engine::Localization::Main();
    const std::string shown =
        texts.Has("Game_General", rule) ? texts.Get("Game_General", rule) : rule;
    Engine::Text& text =
        UiFactory::CreateText("Rule", card.GetGameObject(), shown, theme.fontSize, theme.text);
    UiFactory::Span(text.GetGameObject(), {0, 0}, {1, 1}, {30, 20}, {30, 20});
    return &card.GetGameObject();
}

}  // namespace Velmora
