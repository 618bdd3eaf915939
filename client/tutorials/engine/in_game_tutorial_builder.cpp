/*
 * Builds the hand from three panels under the tutorial's overlay container, wires it to the
 * tutorial and then activates the tutorial object. Without a container no hand is made, but the
 * tutorial is still switched on.
 */
#include "client/tutorials/engine/in_game_tutorial_builder.hpp"

#include "client/tutorials/engine/tutorial_hand.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {
namespace {

namespace UiFactory = Engine::UiFactory;

constexpr Engine::Color kHandColor{1.0f, 0.95f, 0.88f, 1.0f};
constexpr Engine::Color kTipColor{1.0f, 0.86f, 0.1f, 1.0f};

// A finger of rounded rectangles with a round tip at its top-left corner, where it points.
Engine::Image& BuildHandImage(Engine::GameObject& parent) {
    Engine::Image& hand = UiFactory::CreatePanel("TutorialHand", parent, kHandColor, 28.0f);
    auto* rect = hand.GetGameObject().GetComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    // With this pivot and the bottom-left anchors, the anchored position places the hand's
    // top-left corner, measured from the parent's bottom-left.
    rect->SetPivot({0.0f, 1.0f});
    rect->SetSizeDelta({64.0f, 110.0f});
    // Like the palm and the tip, it ignores raycasts, so the hand does not catch taps meant for
    // what it covers.
    hand.SetRaycastTarget(false);
    Engine::Image& palm = UiFactory::CreatePanel("Palm", hand.GetGameObject(), kHandColor, 30.0f);
    UiFactory::Span(palm.GetGameObject(), {-0.3f, -0.5f}, {1.3f, 0.35f});
    palm.SetRaycastTarget(false);
    Engine::Image& tip = UiFactory::CreatePanel("Tip", hand.GetGameObject(), kTipColor, 18.0f);
    UiFactory::Span(tip.GetGameObject(), {0.2f, 0.72f}, {0.8f, 1.05f});
    tip.SetRaycastTarget(false);
    hand.GetGameObject().SetActive(false);
    return hand;
}

}  // namespace

void CompleteInGameTutorial(InGameTutorial& tutorial) {
    Engine::GameObject* container = tutorial.GetOverlay()._tutorialContainer;
    if (container) {
        Engine::Image& image = BuildHandImage(*container);
        TutorialHand& hand = tutorial.GetGameObject().AddComponent<TutorialHand>();
        hand.SetImage(&image);
        tutorial.SetHand(&hand);
    }
    // Comes last, so the hand already has its image when the tutorial wakes.
    tutorial.GetGameObject().SetActive(true);
}

}  // namespace Velmora
