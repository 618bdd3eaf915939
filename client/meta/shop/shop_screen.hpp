#pragma once

#include "client/ui/screen_base.hpp"

namespace Velmora {

class FreeRewardUI;
namespace Engine {
class GameObject;
}

// The shop, navigation slot 0. Its money tab holds the free coin reward.
class ShopScreen : public ScreenBase {
  public:
    Engine::GameObject* _moneyTab = nullptr;
    FreeRewardUI* _freeReward = nullptr;

    void DisplayScreen() override;
};

}  // namespace Velmora
