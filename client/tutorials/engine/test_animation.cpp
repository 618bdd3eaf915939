/*
 * Plays a looping pointer animation on an image while the component is enabled. Awake notes where
 * the image rests, OnEnable starts the loop and OnDisable ends it. Play puts the chosen gesture
 * between a shared fade-in and fade-out, so a new gesture needs just its own case in
 * AppendGesture. The gesture is read when the loop is built, so changing it during play shows from
 * the next Play.
 */
#include "client/tutorials/engine/test_animation.hpp"

#include "client/core/events/game_event_subscription.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora {
namespace {

constexpr float kFade = 0.2f;
constexpr float kPause = 0.1f;
constexpr float kEndScale = 1.2f;

}  // namespace

void TestAnimation::Awake() {
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &TestAnimation::ResetGame);
    if (testImage) {
        if (auto* rect = testImage->GetGameObject().GetComponent<Engine::RectTransform>())
            _initialPosition = rect->AnchoredPosition();
    }
}

void TestAnimation::OnEnable() {
    Play();
}

void TestAnimation::OnDisable() {
    Stop();
}

void TestAnimation::OnDestroy() {
    Stop();
}

bool TestAnimation::IsPlaying() const {
    return _sequence.IsActive();
}

void TestAnimation::ResetGame() {
    Stop();
    if (testImage) testImage->GetGameObject().SetActive(false);
}

void TestAnimation::Play() {
    // Ends a running loop first, so two sequences never move the same image.
    Stop();
    if (!testImage) return;
    auto* rect = testImage->GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect) return;
    testImage->GetGameObject().SetActive(true);
    Engine::Transform& transform = testImage->GetGameObject().GetTransform();
    Engine::Image* image = testImage;
    const Engine::Vector2 start = _initialPosition;
    _sequence = Engine::Tweens::NewSequence();
    // Being part of the sequence, this runs at the start of each round and undoes the move, growth
    // and fade of the last one.
    _sequence.AppendCallback([rect, &transform, image, start] {
        rect->SetAnchoredPosition(start);
        transform.SetLocalScale({1, 1, 1});
        image->SetAlpha(0);
    });
    _sequence.Append(Engine::Tweens::Fade(*image, 1.0f, kFade));
    _sequence.AppendInterval(kPause);
    AppendGesture(*rect);
    _sequence.Append(Engine::Tweens::Scale(transform, kEndScale, kFade));
    // Joined, so the fade runs together with the growth. With the default gesture a round lasts
    // 0.2 + 0.1 + 0.5 + 0.2 + 0.1 = 1.1 seconds.
    _sequence.Join(Engine::Tweens::Fade(*image, 0.0f, kFade));
    _sequence.AppendInterval(kPause);
    _sequence.SetLoops(-1).SetUnscaled().SetTarget(this);
}

void TestAnimation::AppendGesture(Engine::RectTransform& rect) {
    Engine::Transform& transform = rect.GetGameObject().GetTransform();
    switch (gesture_) {
        case Gesture::Second:
            _sequence.Append(Engine::Tweens::AnchorPos(rect, {220, -150}, 0.3f));
            break;
        case Gesture::Third:
            _sequence.Append(Engine::Tweens::AnchorPosX(rect, -100, 0.3f));
            break;
        case Gesture::King:
            _sequence.Append(Engine::Tweens::AnchorPos(rect, {-600, -324}, 0.5f));
            break;
        case Gesture::Click:
            _sequence.Append(Engine::Tweens::Rotate(transform, {0, 0, 22}, kFade));
            // The tilt has to be turned back here, as the callback that opens each round does not
            // reset the rotation.
            _sequence.Append(Engine::Tweens::Rotate(transform, {0, 0, 0}, kFade));
            break;
        case Gesture::Default:
            _sequence.Append(Engine::Tweens::AnchorPosY(rect, 240, 0.5f));
            break;
    }
}

void TestAnimation::Stop() {
    _sequence.Kill();
    _sequence = {};
}

}  // namespace Velmora
