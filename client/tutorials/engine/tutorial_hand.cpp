/*
 * Runs the hand's swipe and tap loops on an image that is hidden between gestures. Both go through
 * Prepare, which stops the old gesture, checks the image and its parent, stores the screen points
 * and shows the image. They then convert the points to the parent's canvas space and build an
 * endless sequence. Stop undoes all of this, and also runs when the component is disabled or
 * destroyed.
 */
#include "client/tutorials/engine/tutorial_hand.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora {
namespace {

constexpr float kFade = 0.2f;
constexpr float kPause = 0.1f;
constexpr float kSwipe = 0.6f;
constexpr float kPress = 0.15f;
constexpr float kPressedScale = 0.8f;

}  // namespace

void TutorialHand::OnDestroy() {
    Stop();
}

// The points are cleared with the sequence, so Start and Target are empty whenever no gesture is
// shown.
void TutorialHand::Stop() {
    _sequence.Kill();
    _sequence = {};
    start_.reset();
    target_.reset();
    if (image_) image_->GetGameObject().SetActive(false);
}

// Returns null, with the hand left hidden, unless the image and its parent both have a
// RectTransform. The callers rely on this and use the parent without checking it again.
Engine::RectTransform* TutorialHand::Prepare(Engine::Vector2 fromScreen, Engine::Vector2 toScreen) {
    // Must come before the points are stored, since Stop clears them.
    Stop();
    if (!image_) return nullptr;
    auto* rect = image_->GetGameObject().GetComponent<Engine::RectTransform>();
    auto* parent = rect ? image_->GetGameObject().Parent() : nullptr;
    auto* parentRect = parent ? parent->GetComponent<Engine::RectTransform>() : nullptr;
    if (!parentRect) return nullptr;
    start_ = fromScreen;
    target_ = toScreen;
    image_->GetGameObject().SetActive(true);
    return rect;
}

void TutorialHand::PlaySwipe(Engine::Vector2 fromScreen, Engine::Vector2 toScreen) {
    Engine::RectTransform* rect = Prepare(fromScreen, toScreen);
    if (!rect) return;
    const Engine::UiSystem& ui = Engine::UiSystem::Main();
    const auto& parent = *image_->GetGameObject().Parent()->GetComponent<Engine::RectTransform>();
    // A point at (500, 800) on the canvas puts the hand at (530, 770).
    const Engine::Vector2 from = ui.ScreenToCanvas(parent, fromScreen) + kTipOffset;
    const Engine::Vector2 to = ui.ScreenToCanvas(parent, toScreen) + kTipOffset;
    Engine::Image* image = image_;
    _sequence = Engine::Tweens::NewSequence();
    // Opens each round, bringing the hand back to the start unseen before it fades in.
    _sequence.AppendCallback([rect, image, from] {
        rect->SetAnchoredPosition(from);
        image->SetAlpha(0);
    });
    _sequence.Append(Engine::Tweens::Fade(*image, 1.0f, kFade));
    _sequence.AppendInterval(kPause);
    _sequence.Append(Engine::Tweens::AnchorPos(*rect, to, kSwipe));
    _sequence.Append(Engine::Tweens::Fade(*image, 0.0f, kFade));
    _sequence.AppendInterval(kPause);
    // One round takes 0.2 + 0.1 + 0.6 + 0.2 + 0.1 = 1.2 seconds.
    _sequence.SetLoops(-1).SetUnscaled().SetTarget(this);
}

void TutorialHand::PlayTap(Engine::Vector2 screen) {
    Engine::RectTransform* rect = Prepare(screen, screen);
    if (!rect) return;
    const auto& parent = *image_->GetGameObject().Parent()->GetComponent<Engine::RectTransform>();
    const Engine::Vector2 at = Engine::UiSystem::Main().ScreenToCanvas(parent, screen) + kTipOffset;
    Engine::Transform& transform = image_->GetGameObject().GetTransform();
    Engine::Image* image = image_;
    _sequence = Engine::Tweens::NewSequence();
    _sequence.AppendCallback([rect, image, at, &transform] {
        rect->SetAnchoredPosition(at);
        transform.SetLocalScale({1, 1, 1});
        // A tap does not fade: the hand stays visible and shrinks to 0.8 and back, in rounds of
        // 0.15 + 0.15 + 0.3 = 0.6 seconds.
        image->SetAlpha(1);
    });
    _sequence.Append(Engine::Tweens::Scale(transform, kPressedScale, kPress));
    _sequence.Append(Engine::Tweens::Scale(transform, 1.0f, kPress));
    _sequence.AppendInterval(kPause * 3);
    _sequence.SetLoops(-1).SetUnscaled().SetTarget(this);
}

}  // namespace Velmora
