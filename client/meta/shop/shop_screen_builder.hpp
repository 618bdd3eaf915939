#pragma once

namespace Velmora {

struct AccountPopups;
class MenuNavigationBar;
class ShopScreen;
namespace Engine {
class GameObject;
}

// The shop ("Shop") under the screens' parent, bound to the navigation bar's shop slot, and
// the popups it opens under the menu's popups: the checkout's browser popup, the withdrawal's
// and the cosmetics'. With the account popups, a guest's Withdraw goes to their sign-up and the
// profile's customisation button opens the customisation.
ShopScreen& BuildShopScreen(Engine::GameObject& screens, Engine::GameObject& popups,
                            MenuNavigationBar& navigation, const AccountPopups* account = nullptr);

}  // namespace Velmora
