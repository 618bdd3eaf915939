#include "client/meta/shop/shop_screen.hpp"

#include "client/core/events/event_manager.hpp"

namespace Velmora {

void ShopScreen::DisplayScreen() {
    ScreenBase::DisplayScreen();
    EventManager::Get<GameEvent::OnSetNavigationState>().Invoke(NavigationState::Shop);
}

}  // namespace Velmora
