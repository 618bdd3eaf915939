/*
 * Creates a hidden count badge in each of two slots, plus a separate object whose
 * NotificationChecker shows and fills them. The badges are made first, because the checker
 * receives them through its parts. The tutorial objects are not set here and stay null until
 * SetTutorials is called.
 */
#include "client/meta/refresh/notification_checker_builder.hpp"

#include "client/meta/refresh/notification_checker.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// Returns the badge object and hands its text back through value, so one call fills both fields of
// a badge in the parts.
GameObject& CreateBadge(GameObject& parent, const char* name, Text*& value) {
    Image& badge = UiFactory::CreatePanel(name, parent, UiFactory::Theme().danger, 30.0f);
    UiFactory::Span(badge.GetGameObject(), {0.62f, 0.6f}, {0.9f, 0.95f});
    value =
        &UiFactory::CreateText("Value", badge.GetGameObject(), "0", 28.0f, UiFactory::Theme().text);
    // Starts hidden, so the initial "0" is not seen; ShowBadge writes the real number when it
    // turns the badge on.
    badge.GetGameObject().SetActive(false);
    return badge.GetGameObject();
}

}  // namespace

NotificationChecker& BuildNotificationChecker(GameObject& rewardSlot, GameObject& questSlot) {
    NotificationChecker::Parts parts;
    parts.rewardNotificationContainer =
        &CreateBadge(rewardSlot, "RewardBadge", parts.rewardNotificationValue);
    parts.questNotificationContainer =
        &CreateBadge(questSlot, "QuestBadge", parts.questNotificationValue);
    // The checker gets an object of its own rather than living in a slot, so hiding a slot does
    // not stop its subscriptions or coroutines.
    GameObject& checker = GameObject::Create("NotificationChecker");
    auto& notifications = checker.AddComponent<NotificationChecker>();
    notifications.SetParts(parts);
    return notifications;
}

}  // namespace Velmora
