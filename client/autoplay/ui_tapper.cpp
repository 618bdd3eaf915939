/*
 * Turns widgets into touches: a widget's middle is found in screen coordinates, and a tap is
 * queued on the injector only if a raycast there hits the widget. The settled taps pass through
 * HasSettled and then Tap, and return false while a condition is unmet, so a caller repeats them
 * over the frames. Taps and swipes stamp lastTapFrame_, which IsIdle uses to hold back the next
 * gesture.
 */
#include "client/autoplay/ui_tapper.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora {

namespace {

// A tap needs a frame down and a frame up, and its click a frame to run.
constexpr std::uint64_t kFramesAfterTap = 20;

// The local rectangle is offset from the canvas position, so its own middle is added: x -50 with
// width 100 adds 0. Absent when the widget has no RectTransform.
std::optional<Engine::Vector2> ScreenMiddle(const Engine::GameObject& widget) {
    auto* rect = widget.GetComponent<Engine::RectTransform>();
    if (!rect) return std::nullopt;
    const Engine::Rect local = rect->LocalRect();
    Engine::Vector2 middle =
        rect->CanvasPosition() +
        Engine::Vector2{local.x + local.width * 0.5f, local.y + local.height * 0.5f};
    return Engine::UiSystem::Main().CanvasToScreen(*rect, middle);
}

}  // namespace

bool UiTapper::IsIdle() const {
    // lastTapFrame_ starts at 0, so nothing is tapped before frame 20 either.
    return injector_.IsIdle() && Engine::Time::FrameCount() - lastTapFrame_ >= kFramesAfterTap;
}

bool UiTapper::HasSettled(const Engine::GameObject& widget) {
    const double now = Engine::Time::UnscaledTime();
    // There is one clock for all widgets: asking about two in turn restarts it each time, and
    // neither settles. The first call for a widget returns false.
    if (watched_ != &widget) {
        watched_ = &widget;
        watchedSince_ = now;
    }
    return now - watchedSince_ >= kSettleSeconds;
}

bool UiTapper::Tap(Engine::GameObject& widget) {
    if (!IsIdle() || !widget.ActiveInHierarchy()) return false;
    auto at = ScreenMiddle(widget);
    if (!at) return false;
    Engine::GameObject* top = Engine::UiSystem::Main().RaycastTop(*at);
    // A child on top, such as a button's label, counts as the widget itself. Anything else there
    // covers it, and the tap is refused.
    if (!top || (top != &widget && !top->IsChildOf(widget))) return false;
    injector_.Tap(*at);
    lastTapFrame_ = Engine::Time::FrameCount();
    // Ends the watch, so the next settled tap on this same widget waits the full second again.
    watched_ = nullptr;
    return true;
}

bool UiTapper::DoubleTapWhenSettled(Engine::Button& button) {
    if (!button.IsInteractable()) return false;
    Engine::GameObject& widget = button.GetGameObject();
    if (!widget.ActiveInHierarchy() || !HasSettled(widget) || !Tap(widget)) return false;
    // Goes straight to the injector, because Tap would refuse: the first tap has just made IsIdle
    // false.
    injector_.Tap(*ScreenMiddle(widget));
    return true;
}

bool UiTapper::TapWhenSettled(Engine::GameObject& widget) {
    if (!widget.ActiveInHierarchy() || !HasSettled(widget)) return false;
    return Tap(widget);
}

bool UiTapper::TapWhenSettled(Engine::Button& button) {
    if (!button.IsInteractable()) return false;
    return TapWhenSettled(button.GetGameObject());
}

Engine::Button* UiTapper::ShownButton(std::string_view buttonName) {
    Engine::GameObject* object = Engine::GameObject::Find(buttonName);
    if (!object || !object->ActiveInHierarchy()) return nullptr;
    auto* button = object->GetComponent<Engine::Button>();
    return button && button->IsInteractable() ? button : nullptr;
}

bool UiTapper::ScrollIntoView(Engine::GameObject& widget) {
    // False here means the last gesture is still under way, not that the widget lacks a scroll
    // view.
    if (!IsIdle()) return false;
    auto* list = widget.GetComponentInParent<Engine::ScrollView>();
    if (!list) return false;
    auto from = ScreenMiddle(list->GetGameObject());
    auto target = ScreenMiddle(widget);
    auto* rect = list->GetGameObject().GetComponent<Engine::RectTransform>();
    if (!from || !target || !rect) return false;
    // The content follows the finger: a drag from the list's middle by the widget's offset,
    // at most a third of the list's height at a time.
    const Engine::Vector2 corner = Engine::UiSystem::Main().CanvasToScreen(
        *rect, rect->CanvasPosition() + Engine::Vector2{rect->LocalRect().x, rect->LocalRect().y});
    // Middle to corner is half the height, so 0.66 of that is about a third of the whole: a list
    // 600 high gives 198. The floor of 40 keeps the limit from shrinking to almost nothing in a
    // low list.
    const float limit = std::max(40.0f, std::abs(from->y - corner.y) * 0.66f);
    // With the list's middle at 400, the widget at 900 and a limit of 198, the offset of -500
    // becomes -198: the finger goes from 400 to 202, and later calls cover the rest.
    const float offset = std::clamp(from->y - target->y, -limit, limit);
    injector_.Swipe(*from, {from->x, from->y + offset}, 12);
    lastTapFrame_ = Engine::Time::FrameCount();
    return true;
}

}  // namespace Velmora
