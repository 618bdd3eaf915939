#include "client/meta/shop/shop_screen_builder.hpp"

#include "client/meta/rewards/free_reward_ui.hpp"
#include "client/meta/rewards/free_reward_ui_builder.hpp"
#include "client/meta/shop/product_container_ui_builder.hpp"
#include "client/meta/shop/shop_screen.hpp"
#include "client/meta/withdrawal/withdrawal_popups_builder.hpp"
#include "client/ui/browser_popup_builder.hpp"
#include "client/ui/menu_navigation_bar.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

ShopScreen& BuildShopScreen(GameObject& screens, GameObject& popups,
                            MenuNavigationBar& navigation) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("Shop", screens);
    auto& shop = root.AddComponent<ShopScreen>();
    Engine::Text& title = UiFactory::CreateText("Title", root, "Shop", 64, theme.text);
    UiFactory::Span(title.GetGameObject(), {0.05f, 0.86f}, {0.95f, 0.98f});
    GameObject& money = UiFactory::CreateRect("MoneyTab", root);
    UiFactory::Span(money, {0.05f, 0.05f}, {0.95f, 0.84f});
    shop._moneyTab = &money;
    FreeRewardUI& reward = BuildFreeReward(money);
    UiFactory::Span(reward.GetGameObject(), {0.0f, 0.62f}, {1.0f, 1.0f});
    shop._freeReward = &reward;
    GameObject& products = UiFactory::CreateRect("Products", money);
    UiFactory::Span(products, {0.0f, 0.12f}, {1.0f, 0.6f});
    shop._productsParent = &products;
    shop._productPrefab = BuildProductCard;
    Button& withdraw = UiFactory::CreateButton("Withdraw", money, "Withdraw", theme.accent);
    UiFactory::Span(withdraw.GetGameObject(), {0.25f, 0.0f}, {0.75f, 0.1f});
    withdraw.OnClick().AddListener([&shop] { shop.RequestWithdraw(); });
    BuildBrowserPopup(popups);
    BuildWithdrawalPopups(popups);
    navigation.Bind(NavigationState::Shop, shop);
    return shop;
}

}  // namespace Velmora
