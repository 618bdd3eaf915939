/*
 * Checks the shop's two tabs and its cosmetic shelf without a server. Set-up hands a small
 * catalogue to the session, lets it be parsed, and only then builds the shop over it. The tests
 * switch tabs and categories or change ownership and the account, then read back which tiles are
 * active. Tiles may stay in the list while hidden, so the active ones are what counts as
 * displayed.
 */
#include <gtest/gtest.h>

#include "client/backend/account/account_manager.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/cosmetics/cosmetic_button_ui.hpp"
#include "client/meta/cosmetics/cosmetic_confirmation_popup.hpp"
#include "client/meta/cosmetics/swapable_button.hpp"
#include "client/meta/shop/shop_screen.hpp"
#include "client/meta/shop/shop_screen_builder.hpp"
#include "client/ui/menu_navigation_bar.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora {
namespace {

::Velmora::Ref<Cosmetic> Item(int id, const char* type, float price) {
    auto cosmetic = std::make_shared<Cosmetic>();
    cosmetic->cosmetic_id = id;
    cosmetic->type = type;
    cosmetic->image_path = std::string(type) + "/" + std::to_string(id) + ".png";
    cosmetic->price = price;
    return cosmetic;
}

// Returns the ids in tile order, so comparing with a list checks the sorting as well as the
// selection. Inactive tiles are skipped, as they are not part of the current display.
std::vector<int> ShownTiles(const ShopScreen& shop) {
    std::vector<int> ids;
    for (const CosmeticButtonUI* tile : shop.shelf.tiles)
        if (tile->GetGameObject().ActiveSelf()) ids.push_back(tile->GetCosmetic()->cosmetic_id);
    return ids;
}

// The shop as the menu builds it, over a session with a small catalogue and no server.
class ShopTabsTest : public Engine::Testing::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        AccountManager::Instance().Reset();
        auto account = std::make_shared<Account>();
        account->id = 3;
        AccountManager::Instance().SetAccount(account);
        session = &Engine::GameObject::Create("Session").AddComponent<SessionManager>();
        auto data = std::make_shared<StartupData>();
        // Avatar 1 is also in the owned list, so only 4 and 5 remain for sale, and the dearer one
        // is listed first to make sorting by price visible. Border 10, at a price of 1, is not
        // owned, yet the border test expects only 7.
        data->cosmetics = RefList<Cosmetic>{Item(1, "avatar", 0),      Item(4, "avatar", 300),
                                            Item(5, "avatar", 50),     Item(7, "border", 200),
                                            Item(9, "background", 50), Item(10, "border", 1)};
        data->owned_cosmetics = RefList<Cosmetic>{Item(1, "avatar", 0)};
        Engine::Scheduler::Main().Spawn(session->ParseStartupData(data));
        // Spawn only hands the parsing coroutine to the scheduler; these frames let it run, so the
        // session has its catalogue before the shop is built.
        Frames(2);
        Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Menu");
        navigation = std::make_unique<MenuNavigationBar>(MenuNavigationBar::Build(canvas));
        shop = &BuildShopScreen(canvas, Engine::UiFactory::CreateCanvas("Popups", 10), *navigation);
    }
    void TearDown() override {
        AccountManager::Instance().Reset();
        UiFixture::TearDown();
    }
    // Looks at both tabs, both buttons and both titles, so a half-finished switch does not count
    // as the money tab. A false result only says that one of the six conditions fails, which is
    // why the tests also check the cosmetic tab directly.
    bool MoneyShown() const {
        return shop->_moneyTab->ActiveSelf() && !shop->_cosmeticTab->ActiveSelf() &&
               shop->_moneyTabButton->IsOn() && !shop->_cosmeticTabButton->IsOn() &&
               shop->_moneyTitle->GetColor().a == 1.0f &&
               shop->_cosmeticTitle->GetColor().a == 0.4f;
    }

    SessionManager* session = nullptr;
    std::unique_ptr<MenuNavigationBar> navigation;
    ShopScreen* shop = nullptr;
};

TEST_F(ShopTabsTest, OpensOnTheMoneyTabWithTheFirstCategoryReset) {
    shop->DisplayScreen();
    EXPECT_TRUE(MoneyShown());
    shop->SwitchToCosmeticTab();
    EXPECT_FALSE(MoneyShown());
    EXPECT_TRUE(shop->_cosmeticTab->ActiveSelf());
    EXPECT_FLOAT_EQ(shop->_moneyTitle->GetColor().a, 0.4f);
    EXPECT_EQ(shop->shelf.Current(), shop->shelf.firstCategoryButton);
    EXPECT_EQ(ShownTiles(*shop), (std::vector<int>{5, 4})) << "avatars for sale, by price";

    SwapableCosmeticButton* borders = shop->shelf.categories[1];
    shop->shelf.DisplayCategory(borders);
    EXPECT_EQ(ShownTiles(*shop), std::vector<int>{7});
    EXPECT_TRUE(borders->IsOn());
    EXPECT_FALSE(shop->shelf.firstCategoryButton->IsOn());

    // Reopened from the border category on purpose: a shop that kept its last tab or category
    // would fail here.
    shop->DisplayScreen();
    EXPECT_TRUE(MoneyShown()) << "the shop always reopens on the money tab";
    EXPECT_EQ(shop->shelf.Current(), shop->shelf.firstCategoryButton);
    EXPECT_FALSE(borders->IsOn());
}

// A bought cosmetic leaves the list at the next account update; a guest's tiles are inert.
TEST_F(ShopTabsTest, TheListFollowsOwnershipAndTheAccount) {
    shop->DisplayScreen();
    shop->SwitchToCosmeticTab();
    // This is a new object, not the one in the catalogue, so tile 5 only disappears if ownership
    // is matched by something other than the pointer. The account event is then raised by hand to
    // refresh the shelf.
    session->AddOwnedCosmetic(Item(5, "avatar", 50));
    EventManager::Get<GameEvent::OnAccountUpdated>().Invoke(
        AccountManager::Instance().CurrentAccount.get());
    EXPECT_EQ(ShownTiles(*shop), std::vector<int>{4});

    AccountManager::Instance().CurrentAccount->IsGuestAccount = true;
    shop->DisplayScreen();
    for (CosmeticButtonUI* tile : shop->shelf.tiles)
        EXPECT_FALSE(tile->_buyButton->IsInteractable());
    // Calls the confirmation handler directly, past the disabled buttons, to check that the
    // handler refuses a guest by itself.
    shop->OnCosmeticValidated(shop->shelf.tiles.front()->GetCosmetic());
    EXPECT_FALSE(shop->CosmeticPurchaseRunning()) << "a guest buys nothing";
}

}  // namespace
}  // namespace Velmora
