#pragma once

namespace Velmora {

class MenuNavigationBar;
class ShopScreen;
namespace Engine {
class GameObject;
}

// The shop ("Shop") under the screens' parent, bound to the navigation bar's shop slot, and
// the browser popup its checkout opens, under the menu's popups.
ShopScreen& BuildShopScreen(Engine::GameObject& screens, Engine::GameObject& popups,
                            MenuNavigationBar& navigation);

}  // namespace Velmora
