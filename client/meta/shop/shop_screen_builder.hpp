#pragma once

namespace Velmora {

class MenuNavigationBar;
class ShopScreen;
namespace Engine {
class GameObject;
}

// The shop ("Shop") under the screens' parent, bound to the navigation bar's shop slot.
ShopScreen& BuildShopScreen(Engine::GameObject& screens, MenuNavigationBar& navigation);

}  // namespace Velmora
