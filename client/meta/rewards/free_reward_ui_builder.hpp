#pragma once

namespace Velmora {

class FreeRewardUI;
namespace Engine {
class GameObject;
}

// The free coin reward ("FreeReward": its "Button" with the free and the advert labels, the
// amount and the "Timer") with its own advert dispenser.
FreeRewardUI& BuildFreeReward(Engine::GameObject& parent);

}  // namespace Velmora
