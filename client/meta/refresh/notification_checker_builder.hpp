#pragma once

namespace Velmora {

class NotificationChecker;

namespace Engine {
class GameObject;
}

// The background refresh of the menu with its two badges: unredeemed rewards on the results
// slot, claimable quests on the quests slot. Each badge is hidden until it has a count.
NotificationChecker& BuildNotificationChecker(Engine::GameObject& rewardSlot,
                                              Engine::GameObject& questSlot);

}  // namespace Velmora
