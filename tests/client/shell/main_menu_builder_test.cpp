/*
 * Loads the main menu as a scene and checks that the objects other code looks up by path are there
 * and react. The fixture signs in a guest account, points the client at a test server, registers
 * BuildMainMenu as the scene's builder and runs a few frames. The tests then search from the root
 * objects MenuCanvas and MenuPopupCanvas. Navigation events land in one static list, which has to
 * be emptied before a click whose event is to be judged.
 */
#include "client/shell/main_menu_builder.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/ui/button.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora {
namespace {

// A plain function serves as the event handler and has no fixture to write to, so it shares this
// static list with the tests. The list outlives a test, hence the clear in the constructor.
std::vector<NavigationState>& States() {
    static std::vector<NavigationState> states;
    return states;
}
void OnNavigation(NavigationState state) {
    States().push_back(state);
}

class MainMenuBuilderTest : public ::testing::Test {
  protected:
    MainMenuBuilderTest() {
        States().clear();
        AccountManager::Instance().Reset();
        // Must precede the scene load, so that requests made while the menu starts go to the test
        // server.
        EnvironmentConfig::OverrideServerUrl(backend_.BaseUrl());
        auto account = std::make_shared<Account>();
        account->id = 31;
        account->IsGuestAccount = true;
        AccountManager::Instance().CurrentAccount = account;
        EventManager::Get<GameEvent::OnSetNavigationState>().Subscribe(
            Engine::EventHandler<NavigationState>(&OnNavigation));
        Engine::GameObject::Create("Session").AddComponent<SessionManager>();
        Engine::SceneRegistry::Register("MenuUnderTest", &BuildMainMenu);
        Engine::SceneManager::LoadAsync("MenuUnderTest");
        // The load is asynchronous: until frames have run, Menu() and Popups() may find nothing.
        loop_.RunFrames(5);
    }
    ~MainMenuBuilderTest() override {
        EventManager::Get<GameEvent::OnSetNavigationState>().Unsubscribe(
            Engine::EventHandler<NavigationState>(&OnNavigation));
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        AccountManager::Instance().Reset();
    }
    Engine::GameObject* Menu() { return Root("MenuCanvas"); }
    Engine::GameObject* Popups() { return Root("MenuPopupCanvas"); }
    // Looks at scene roots only, not at their children, and gives null when no loaded scene has a
    // root of that name.
    static Engine::GameObject* Root(std::string_view name) {
        for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes())
            for (Engine::GameObject* root : scene->RootObjects())
                if (root->Name() == name) return root;
        return nullptr;
    }

    Testing::ClientTestLoop loop_;
    Testing::FaultServer backend_;
};

TEST_F(MainMenuBuilderTest, EachBoundSlotShowsItsScreenAndSaysWhichItIs) {
    ASSERT_TRUE(Menu() && Popups());
    struct Slot {
        const char* icon;
        const char* screen;
        NavigationState state;
    } slots[] = {
        {"ShopSlot/ShopIcon", "Shop", NavigationState::Shop},
        {"ResultsSlot/ResultsIcon", "ResultsScreen", NavigationState::Results},
        {"GamesSlot/GamesIcon", "GameSelectionScreen", NavigationState::Game},
        {"QuestsSlot/QuestsIcon", "Quest", NavigationState::Quest},
    };
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.screen);
        Engine::GameObject* icon = Menu()->FindChild(std::string("NavigationBar/") + slot.icon);
        ASSERT_TRUE(icon);
        auto* button = icon->GetComponent<Engine::Button>();
        ASSERT_TRUE(button) << "slot bound";
        // Drops events from building the menu or from the previous slot, so the last entry can
        // only stem from this click.
        States().clear();
        button->Click();
        loop_.RunFrames(3);
        Engine::GameObject* screen = Menu()->FindChild(std::string("Screens/") + slot.screen);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->ActiveSelf());
        ASSERT_FALSE(States().empty());
        EXPECT_EQ(States().back(), slot.state);
    }
}

// Checks existence alone. EXPECT rather than ASSERT lets one run list all missing paths.
TEST_F(MainMenuBuilderTest, TheNamesAutoPlayReadsExist) {
    for (const char* path :
         {"Header/Level", "Screens/Quest/DailyTab", "Screens/Quest/WeeklyTab",
          "Screens/Quest/Row0/Collect", "Screens/Quest/Row3/Collect", "Screens/Quest/CollectAll",
          "Screens/Quest/Timer", "Screens/Shop/MoneyTab/FreeReward/Button",
          "Screens/Shop/MoneyTab/FreeReward/Timer"}) {
        EXPECT_TRUE(Menu()->FindChild(path)) << path;
    }
    for (const char* path : {"LevelsPopup/CollectAll", "LevelsPopup/Close"})
        EXPECT_TRUE(Popups()->FindChild(path)) << path;
}

}  // namespace
}  // namespace Velmora
