/*
 * Defines how the client's start and persistent scenes are built, and registers them under their
 * names together with the menu and gameplay builders. The initialisation scene holds only a
 * loader, which is given the persistent managers and the main menu as the scenes to bring up. The
 * persistent scene creates the managers and the canvases that lie over the rest of the game.
 * Builders run when a scene is loaded, not at registration, so what they look up must be ready by
 * then.
 */
#include "client/shell/client_scenes.hpp"

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/audio/audio_cue_library.hpp"
#include "client/compliance/connectivity/internet_checker_popup_builder.hpp"
#include "client/compliance/location/geo_checker.hpp"
#include "client/core/scenes/scene_catalogue.hpp"
#include "client/core/scenes/scene_loader.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/match/scene/gameplay_managers_builder.hpp"
#include "client/meta/refresh/currency_animation_builder.hpp"
#include "client/meta/results/after_match_leaderboard.hpp"
#include "client/meta/results/leaderboard_popup.hpp"
#include "client/shell/initialization_loader.hpp"
#include "client/shell/main_menu_builder.hpp"
#include "client/shell/startup_manager.hpp"
#include "client/ui/information_popup_builder.hpp"
#include "client/ui/loading_screen.hpp"
#include "client/ui/loading_screen_builder.hpp"
#include "client/ui/waiting_screen_builder.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/services/ads/simulated_ad_host.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {
namespace {

using Engine::GameObject;
namespace UiFactory = Engine::UiFactory;

// Over the game's own overlay, under the loading and waiting screens.
constexpr int kAfterMatchOrder = 50;

void BuildInitialisation(Engine::Scene&) {
    auto& catalogue = SceneCatalogue::Main();
    GameObject& root = GameObject::Create("InitializationLoader");
    // The loader receives pointers into the scene catalogue, which therefore has to stay alive as
    // long as the loader uses them.
    root.AddComponent<InitializationLoader>().SetScenes(&catalogue.PersistentManagers(),
                                                        &catalogue.MainMenu());
}

// Puts the managers on one object and the screens on two canvases of their own. References between
// managers are passed by hand as each is added, so one that is needed by another has to be created
// first.
void BuildPersistentManagers(Engine::Scene&) {
    auto& catalogue = SceneCatalogue::Main();
    // Comes before the attribution manager is added, because the app token handed to it below is
    // read from AttributionEventName.
    AttributionEventName::Load();
    GameObject& managers = GameObject::Create("PersistentManagers");
    auto& sceneLoader = managers.AddComponent<SceneLoader>();
    sceneLoader.SetGameplayManagersScene(&catalogue.GameplayManagers());
    // The menu music is looked up while the scene is being built, so the cue library must have
    // been loaded earlier.
    sceneLoader.SetMenuMusicLoop(AudioCueLibrary::Main().Find("Menu_Music"));
    managers.AddComponent<SessionManager>().SetAvailableGames(catalogue.Games());
    managers.AddComponent<AttributionManager>().SetAppToken(AttributionEventName::AppToken);
    auto& geoChecker = managers.AddComponent<GeoChecker>();
    // The startup manager works with the same geo checker that was just added to this object.
    managers.AddComponent<StartupManager>().SetGeoChecker(&geoChecker);
    Engine::SimulatedAdHost::Create(managers);

    // The leaderboard a finished match opens from its final score.
    GameObject& afterMatch = UiFactory::CreateCanvas("AfterMatchCanvas", kAfterMatchOrder);
    managers.AddComponent<AfterMatchLeaderboard>().SetPopup(&LeaderboardPopup::Create(afterMatch));

    // Order 100 puts the waiting, loading, information and connectivity screens above the
    // after-match canvas at 50, so a leaderboard never covers them.
    GameObject& canvas = UiFactory::CreateCanvas("OverlayCanvas", 100);
    BuildWaitingScreen(canvas);
    BuildLoadingScreen(canvas);
    BuildInformationPopup(canvas);
    BuildInternetCheckerPopup(canvas);
}

}  // namespace

// Initialisation must stay the first registration, since the order of registering gives the build
// index.
void RegisterClientScenes() {
    Engine::SceneRegistry::Register(kInitialisationScene, BuildInitialisation);
    Engine::SceneRegistry::Register(kPersistentManagersScene, BuildPersistentManagers);
    Engine::SceneRegistry::Register(kGameplayManagersScene, BuildGameplayManagersScene);
    Engine::SceneRegistry::Register(kMainMenuScene, BuildMainMenu);
    // Game scenes show their flavour text while they load (their logos come with the game art).
    LoadingScreen::SetGameInfoResolver([](GameSceneSO* scene) -> std::optional<LoadingGameInfo> {
        auto* game = dynamic_cast<GameSO*>(scene);
        // Scenes that are not games, and a null scene, have no game info; the cast gives null for
        // both.
        if (!game) return std::nullopt;
        LoadingGameInfo info;
        // The flavour text is a localization key. When it is empty or missing from the table, the
        // info is still returned but its text stays unset, so the raw key is not shown.
        if (!game->GameFlavorText().empty() &&
            Engine::Localization::Main().Has("Menu_General", game->GameFlavorText())) {
            info.flavorText =
                Engine::Localization::Main().Get("Menu_General", game->GameFlavorText());
        }
        return info;
    });
    RegisterCurrencyIconPrefabs();
}

}  // namespace Velmora
