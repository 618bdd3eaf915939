/*
 * Builds the shop's widget tree in code and stores pointers to its parts in the ShopScreen
 * component. BuildShopScreen adds that component to the root first, because the tab buttons, the
 * withdraw button and the cosmetic shelf all write into it or capture it. Clicks then go straight
 * to the shop's own methods, while the popups are built under a separate parent and reached
 * through pointers.
 */
#include "client/meta/shop/shop_screen_builder.hpp"

#include "client/meta/account/account_popups_builder.hpp"
#include "client/meta/account/profile_popup.hpp"
#include "client/meta/cosmetics/cosmetic_popups_builder.hpp"
#include "client/meta/cosmetics/customization_popup.hpp"
#include "client/meta/cosmetics/swapable_button.hpp"
#include "client/meta/rewards/free_reward_ui.hpp"
#include "client/meta/rewards/free_reward_ui_builder.hpp"
#include "client/meta/shop/product_container_ui_builder.hpp"
#include "client/meta/shop/shop_screen.hpp"
#include "client/meta/withdrawal/withdrawal_popups_builder.hpp"
#include "client/ui/browser_popup_builder.hpp"
#include "client/ui/menu_navigation_bar.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// A tab's button: its title dims when another tab is current.
SwapableButton& TabButton(GameObject& row, const std::string& name, const std::string& label,
                          Vector2 min, Vector2 max, Engine::Text*& title) {
    const UiTheme& theme = UiFactory::Theme();
    Button& button = UiFactory::CreateButton(name, row, label, theme.raised);
    UiFactory::Span(button.GetGameObject(), min, max);
    auto& swapable = button.GetGameObject().AddComponent<SwapableButton>();
    swapable._image = button.GetGameObject().GetComponent<Image>();
    swapable._button = &button;
    // The off value is the same theme colour the button was created with.
    swapable._onSprite = theme.primary;
    swapable._offSprite = theme.raised;
    // CreateButton makes the label itself, so the text is looked up among the children and handed
    // back through the reference parameter.
    title = button.GetGameObject().GetComponentInChildren<Engine::Text>();
    return swapable;
}

void BuildTabs(ShopScreen& shop, GameObject& root) {
    GameObject& tabs = UiFactory::CreateRect("Tabs", root);
    UiFactory::Span(tabs, {0.05f, 0.78f}, {0.95f, 0.85f});
    // The two buttons take 0 to 0.49 and 0.51 to 1 of the row, leaving a gap of 2% of its width.
    shop._moneyTabButton =
        &TabButton(tabs, "Money", "Money", {0.0f, 0.0f}, {0.49f, 1.0f}, shop._moneyTitle);
    shop._cosmeticTabButton = &TabButton(tabs, "Cosmetics", "Cosmetics", {0.51f, 0.0f},
                                         {1.0f, 1.0f}, shop._cosmeticTitle);
    shop._moneyTabButton->_button->OnClick().AddListener([&shop] { shop.SwitchToMoneyTab(); });
    shop._cosmeticTabButton->_button->OnClick().AddListener(
        [&shop] { shop.SwitchToCosmeticTab(); });
}

}  // namespace

ShopScreen& BuildShopScreen(GameObject& screens, GameObject& popups, MenuNavigationBar& navigation,
                            const AccountPopups* account) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("Shop", screens);
    auto& shop = root.AddComponent<ShopScreen>();
    Engine::Text& title = UiFactory::CreateText("Title", root, "Shop", 64, theme.text);
    UiFactory::Span(title.GetGameObject(), {0.05f, 0.86f}, {0.95f, 0.98f});
    BuildTabs(shop, root);
    GameObject& money = UiFactory::CreateRect("MoneyTab", root);
    UiFactory::Span(money, {0.05f, 0.02f}, {0.95f, 0.77f});
    shop._moneyTab = &money;
    FreeRewardUI& reward = BuildFreeReward(money);
    // The money tab is split by height: reward 0.62 to 1, products 0.12 to 0.6, withdraw 0 to 0.1.
    // Change one span and its neighbours must follow, or they overlap.
    UiFactory::Span(reward.GetGameObject(), {0.0f, 0.62f}, {1.0f, 1.0f});
    shop._freeReward = &reward;
    GameObject& products = UiFactory::CreateRect("Products", money);
    UiFactory::Span(products, {0.0f, 0.12f}, {1.0f, 0.6f});
    shop._productsParent = &products;
    shop._productPrefab = BuildProductCard;
    Button& withdraw = UiFactory::CreateButton("Withdraw", money, "Withdraw", theme.accent);
    UiFactory::Span(withdraw.GetGameObject(), {0.25f, 0.0f}, {0.75f, 0.1f});
    withdraw.OnClick().AddListener([&shop] { shop.RequestWithdraw(); });
    GameObject& cosmetics = UiFactory::CreateRect("CosmeticTab", root);
    // Same rectangle as the money tab, so switching tabs moves nothing; its top at 0.77 stays just
    // under the tab row, which starts at 0.78.
    UiFactory::Span(cosmetics, {0.05f, 0.02f}, {0.95f, 0.77f});
    shop._cosmeticTab = &cosmetics;
    shop._cosmeticTilesParent = &shop.shelf.Build(cosmetics);
    BuildBrowserPopup(popups);
    shop._withdrawPopup = BuildWithdrawalPopups(popups).withdraw;
    const CosmeticPopups cosmeticPopups = BuildCosmeticPopups(popups);
    shop._confirmationPopup = cosmeticPopups.confirmation;
    // Without account popups the sign-up pointer stays null and no customisation action is set.
    if (account) {
        shop._signUpPopup = account->signUp;
        CustomizationPopup* customization = cosmeticPopups.customization;
        // The lambda copies the pointer because cosmeticPopups is a local that is gone by the time
        // the action runs.
        if (account->profile)
            account->profile->SetCustomizationAction([customization] { customization->Show(); });
    }
    // Bound last, when the fields set above are already filled.
    navigation.Bind(NavigationState::Shop, shop);
    return shop;
}

}  // namespace Velmora
