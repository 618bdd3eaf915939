/*
 * Builds the menu's object tree in one pass and wires the pieces together by handing references
 * from one builder to the next. Two canvases carry it: one for the header, the screens and the
 * navigation bar, and a higher one for the popups. The order of calls follows the data: the
 * screens must exist before the bar can bind them, and the bar before its slots can be passed on.
 */
#include "client/shell/main_menu_builder.hpp"

#include "client/audio/audio_cue_library.hpp"
#include "client/audio/request_sfx.hpp"
#include "client/meta/account/account_popups_builder.hpp"
#include "client/meta/levels/level_updater_builder.hpp"
#include "client/meta/quests/quest_screen_builder.hpp"
#include "client/meta/refresh/balance_header_builder.hpp"
#include "client/meta/refresh/currency_animation_builder.hpp"
#include "client/meta/refresh/notification_checker.hpp"
#include "client/meta/refresh/notification_checker_builder.hpp"
#include "client/meta/results/results_screen.hpp"
#include "client/meta/selection/game_selection_screen.hpp"
#include "client/meta/selection/game_selection_screen_builder.hpp"
#include "client/meta/settings/side_menu_builder.hpp"
#include "client/meta/shop/shop_screen_builder.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"
#include "client/tutorials/onboarding/onboarding_builder.hpp"
#include "client/ui/menu_navigation_bar.hpp"
#include "client/ui/screen_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using Engine::GameObject;
namespace UiFactory = Engine::UiFactory;

namespace {

// Above the 0 of the base menu canvas, which is what puts the popups on top.
constexpr int kMenuPopupOrder = 10;

}  // namespace

void BuildMainMenu(Engine::Scene&) {
    GameObject& canvas = UiFactory::CreateCanvas("MenuCanvas", 0);
    UiFactory::CreateImage("Background", canvas, UiFactory::Theme().background);
    const BalanceHeader header = BuildBalanceHeader(canvas);

    GameObject& screens = UiFactory::CreateRect("Screens", canvas);
    // The screens take the full width and the height from 0.12 to 0.9 of the canvas, 0.78 of it.
    UiFactory::Span(screens, {0.0f, 0.12f}, {1.0f, 0.9f});
    auto& controller = screens.AddComponent<ScreenController>();
    GameSelectionScreen& games = BuildGameSelectionScreen(screens);
    // The screens' popups go over the balance header and the navigation bar.
    GameObject& popups = UiFactory::CreateCanvas("MenuPopupCanvas", kMenuPopupOrder);
    TournamentSelectionScreen& tournaments = TournamentSelectionScreen::Create(screens, popups);
    games.SetTournamentSelection(&tournaments);
    ResultsScreen& results = ResultsScreen::Create(screens, popups);
    BuildLevelUpdater(*header.root, popups);
    const AccountPopups account = BuildAccountPopups(popups, *header.root);
    controller.SetFirstScreen(&games);

    MenuNavigationBar navigation = MenuNavigationBar::Build(canvas);
    navigation.Bind(NavigationState::Results, results);
    navigation.Bind(NavigationState::Game, games);
    BuildQuestScreen(screens, navigation);
    BuildShopScreen(screens, popups, navigation, &account);

    NotificationChecker& notifications = BuildNotificationChecker(
        navigation.Slot(NavigationState::Results), navigation.Slot(NavigationState::Quest));
    BuildCurrencyAnimation(canvas, header);
    // The app tutorial is an argument here, so it is built before the rest of the menu tutorials.
    BuildMenuTutorials(
        BuildAppTutorial(tournaments), tournaments, results,
        navigation.Slot(NavigationState::Results).GetComponentInChildren<Engine::Button>(),
        notifications);
    BuildSideMenu(canvas, popups);
    // The popup canvas is a root of its own, not a child of the menu canvas, so each needs its own
    // pass. It runs last, when the builders above have made their buttons.
    for (GameObject* root : {&canvas, &popups}) {
        RequestSFX::AddToButtons(*root, AudioCueLibrary::Main().Find("Button_Click"));
    }
}

}  // namespace Velmora
