/*
 * Builds the object trees of the initialisation, persistent-managers and main-menu scenes in code
 * and registers their builders by scene name, together with the gameplay-managers builder. Each
 * builder creates its widgets first and then hands their pointers to the component that drives
 * them, so a widget has to exist before the SetParts or similar call that names it. The scenes
 * share SceneCatalogue::Main(), which supplies both the scene entries and the list of games.
 * RegisterClientScenes is the entry point and has to run before one of these scenes is requested
 * by name.
 */
#include "client/core/startup/client_scenes.hpp"

#include <string>

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/compliance/connectivity/internet_checker_popup_builder.hpp"
#include "client/compliance/location/geo_checker.hpp"
#include "client/core/scenes/scene_catalogue.hpp"
#include "client/core/scenes/scene_loader.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/core/startup/initialization_loader.hpp"
#include "client/core/startup/startup_manager.hpp"
#include "client/match/scene/gameplay_managers_builder.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "client/meta/refresh/currency_updater.hpp"
#include "client/meta/refresh/notification_checker.hpp"
#include "client/meta/results/after_match_leaderboard.hpp"
#include "client/meta/results/leaderboard_popup.hpp"
#include "client/meta/results/results_screen.hpp"
#include "client/meta/selection/game_selection_screen.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/loading_screen.hpp"
#include "client/ui/main_navigation_ui.hpp"
#include "client/ui/screen_controller.hpp"
#include "client/ui/waiting_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/services/ads/simulated_ad_host.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {
namespace {

using Engine::Button;
using Engine::GameObject;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::Vector2;
namespace UiFactory = Engine::UiFactory;

// These names are used twice, to register the prefabs in RegisterClientScenes and to name them in
// CurrencyAnimation's parts, so both uses go through the constants and cannot drift apart.
constexpr const char* kHardIconPrefab = "CurrencyIconHard";
constexpr const char* kSoftIconPrefab = "CurrencyIconSoft";
// Over the game's own overlay, under the loading and waiting screens.
constexpr int kAfterMatchOrder = 50;
// Sits between the MenuCanvas at 0 and the after-match canvas at 50.
constexpr int kMenuPopupOrder = 10;

void BuildInitialisation(Engine::Scene&) {
    auto& catalogue = SceneCatalogue::Main();
    GameObject& root = GameObject::Create("InitializationLoader");
    // The loader gets the addresses of the catalogue's own entries, not copies of them.
    root.AddComponent<InitializationLoader>().SetScenes(&catalogue.PersistentManagers(),
                                                        &catalogue.MainMenu());
}

// Title and description start empty and are handed to the popup, which has the pointers to fill
// them. Shade and window are separate siblings because the popup animates the window while it
// fades the shade.
void BuildInformationPopup(GameObject& canvas) {
    GameObject& holder = UiFactory::CreateRect("InformationPopup", canvas);
    Image& shade = UiFactory::CreateImage("Shade", holder, {0, 0, 0, 0.9f});
    Image& window = UiFactory::CreatePanel("Window", holder, UiFactory::Theme().panel, 32.0f);
    // Span takes two opposite corners as fractions of the parent, with y counted from the bottom.
    // Here the window covers 84 percent of the width (0.08 to 0.92) and 28 percent of the height
    // (0.36 to 0.64).
    UiFactory::Span(window.GetGameObject(), {0.08f, 0.36f}, {0.92f, 0.64f});
    Image& background =
        UiFactory::CreatePanel("Background", window.GetGameObject(), {1, 1, 1, 1}, 32.0f);
    Text& title =
        UiFactory::CreateText("Title", window.GetGameObject(), "", 56.0f, {0.1f, 0.1f, 0.15f, 1});
    UiFactory::Span(title.GetGameObject(), {0.05f, 0.75f}, {0.95f, 0.95f});
    Text& description = UiFactory::CreateText("Description", window.GetGameObject(), "", 40.0f,
                                              {0.1f, 0.1f, 0.15f, 1});
    description.SetWrap(true);
    UiFactory::Span(description.GetGameObject(), {0.05f, 0.32f}, {0.95f, 0.75f});
    Button& close = UiFactory::CreateButton("CloseButton", window.GetGameObject(), "Retry",
                                            UiFactory::Theme().primary);
    UiFactory::Span(close.GetGameObject(), {0.3f, 0.06f}, {0.7f, 0.26f});
    auto& popup = holder.AddComponent<InformationPopup>();
    popup.SetParts(&background, &title, &description);
    popup.SetElementToAnimate(&window.GetGameObject());
    popup.SetBackgroundToFade(&shade);
    // The button labelled "Retry" is the popup's exit button. No listener is added here, so what a
    // press does is up to InformationPopup and whoever opens it.
    popup.AddExitButton(&close);
}

// Uses two opacity groups, one on the whole covering and one on the bar alone, so the bar can fade
// on its own while the rest of the screen stays visible.
void BuildLoadingScreen(GameObject& canvas) {
    GameObject& holder = UiFactory::CreateRect("LoadingScreenHolder", canvas);
    auto& screen = holder.AddComponent<LoadingScreen>();
    GameObject& covering = UiFactory::CreateRect("LoadingScreen", holder);
    UiFactory::CreateImage("Backdrop", covering, UiFactory::Theme().background);
    auto& screenGroup = covering.AddComponent<Engine::OpacityGroup>();
    Text& logo = UiFactory::CreateText("VelmoraLogo", covering, "VELMORA", 120.0f,
                                       UiFactory::Theme().accent);
    UiFactory::Span(logo.GetGameObject(), {0.0f, 0.55f}, {1.0f, 0.7f});
    // Starts fully transparent because it shares its place with the VELMORA text: the text spans
    // 0.55 to 0.7 in height and this image 0.55 to 0.75, so the two would overlap if both showed.
    Image& gameLogo = UiFactory::CreateImage("GameLogo", covering, {1, 1, 1, 0});
    UiFactory::Span(gameLogo.GetGameObject(), {0.25f, 0.55f}, {0.75f, 0.75f});
    Text& flavor =
        UiFactory::CreateText("FlavorText", covering, "", 40.0f, UiFactory::Theme().mutedText);
    UiFactory::Span(flavor.GetGameObject(), {0.1f, 0.45f}, {0.9f, 0.52f});
    GameObject& bar = UiFactory::CreateRect("LoadingBar", covering);
    UiFactory::Span(bar, {0.15f, 0.3f}, {0.85f, 0.34f});
    auto& barGroup = bar.AddComponent<Engine::OpacityGroup>();
    UiFactory::CreatePanel("Track", bar, UiFactory::Theme().track, 20.0f);
    Image& fill = UiFactory::CreatePanel("Fill", bar, UiFactory::Theme().primary, 20.0f);
    // A child of the covering, not of the bar, so the bar's opacity group does not act on the
    // percentage.
    Text& amount = UiFactory::CreateText("Amount", covering, "0%", 36.0f, UiFactory::Theme().text);
    UiFactory::Span(amount.GetGameObject(), {0.15f, 0.24f}, {0.85f, 0.29f});
    LoadingScreen::Parts parts;
    parts.loadingScreen = &covering;
    parts.loadingScreenGroup = &screenGroup;
    parts.loadingLogo = &gameLogo;
    parts.velmoraLogo = &logo.GetGameObject();
    parts.loadingFlavorText = &flavor;
    parts.loadingBar = &barGroup;
    parts.loadingBarFill = &fill;
    parts.loadingBarAmount = &amount;
    screen.SetParts(parts);
}

void BuildWaitingScreen(GameObject& canvas) {
    GameObject& holder = UiFactory::CreateRect("WaitingScreenHolder", canvas);
    auto& waiting = holder.AddComponent<WaitingScreen>();
    GameObject& overlay = UiFactory::CreateRect("WaitingScreen", holder);
    UiFactory::CreateImage("Shade", overlay, {0, 0, 0, 0.6f});
    Image& emblem = UiFactory::CreatePanel("Crown", overlay, UiFactory::Theme().accent, 60.0f);
    UiFactory::Span(emblem.GetGameObject(), {0.42f, 0.46f}, {0.58f, 0.54f});
    // Only the overlay is switched off. The WaitingScreen component sits on the holder, which
    // stays active, so it can still be reached to turn the overlay on.
    overlay.SetActive(false);
    waiting.SetParts(&overlay, &emblem.GetGameObject());
}

void BuildPersistentManagers(Engine::Scene&) {
    auto& catalogue = SceneCatalogue::Main();
    // Has to come before AppToken is read for the attribution manager below.
    AttributionEventName::Load();
    GameObject& managers = GameObject::Create("PersistentManagers");
    managers.AddComponent<SceneLoader>().SetGameplayManagersScene(&catalogue.GameplayManagers());
    // The session holds its own vector, but the GameSO objects in it are shared with the catalogue
    // through shared_ptr.
    managers.AddComponent<SessionManager>().SetAvailableGames(catalogue.Games());
    managers.AddComponent<AttributionManager>().SetAppToken(AttributionEventName::AppToken);
    // Added before StartupManager, which is given its address. Both sit on the same object, so
    // they share its lifetime.
    auto& geoChecker = managers.AddComponent<GeoChecker>();
    managers.AddComponent<StartupManager>().SetGeoChecker(&geoChecker);
    Engine::SimulatedAdHost::Create(managers);

    // The leaderboard a finished match opens from its final score.
    GameObject& afterMatch = UiFactory::CreateCanvas("AfterMatchCanvas", kAfterMatchOrder);
    // The popup lives on its own canvas, while the component that opens it sits with the managers.
    managers.AddComponent<AfterMatchLeaderboard>().SetPopup(&LeaderboardPopup::Create(afterMatch));

    // The highest order used here, so these four overlays also cover the menu popups at 10 and the
    // after-match leaderboard at 50.
    GameObject& canvas = UiFactory::CreateCanvas("OverlayCanvas", 100);
    BuildWaitingScreen(canvas);
    BuildLoadingScreen(canvas);
    BuildInformationPopup(canvas);
    BuildInternetCheckerPopup(canvas);
}

// The position applies to the box, and the text is created inside it. The returned text serves two
// users in BuildMainMenu: CurrencyUpdater receives it as its display, and CurrencyAnimation takes
// its object as a target.
Text& CreateBalance(GameObject& header, const char* name, Vector2 min, Vector2 max,
                    Engine::Color color) {
    Image& box =
        UiFactory::CreatePanel(std::string(name) + "Box", header, UiFactory::Theme().panel, 30.0f);
    UiFactory::Span(box.GetGameObject(), min, max);
    Text& text = UiFactory::CreateText(name, box.GetGameObject(), "", 44.0f, color);
    return text;
}

// Returns the badge and passes its text out through value, so one call fills both the container
// and the value field of NotificationChecker::Parts. The badge starts hidden, and its "0" is only
// seen if something activates it before setting a number.
GameObject& CreateBadge(GameObject& parent, const char* name, Text*& value) {
    Image& badge = UiFactory::CreatePanel(name, parent, UiFactory::Theme().danger, 30.0f);
    UiFactory::Span(badge.GetGameObject(), {0.62f, 0.6f}, {0.9f, 0.95f});
    value =
        &UiFactory::CreateText("Value", badge.GetGameObject(), "0", 28.0f, UiFactory::Theme().text);
    badge.GetGameObject().SetActive(false);
    return badge.GetGameObject();
}

// A navigation slot's icon as a button that changes to its screen.
void AddNavigationButton(Image& icon, ScreenBase* screen) {
    auto& button = icon.GetGameObject().AddComponent<Button>();
    button.SetTargetGraphic(&icon);
    // The controller is looked up at each click, and a click without one does nothing. The screen
    // is captured as a raw pointer, so it must live as long as the button.
    button.OnClick().AddListener([screen] {
        if (ScreenController* controller = ScreenController::Instance())
            controller->ChangeScreen(screen);
    });
}

// The order of the sections matters: the navigation buttons need the screens, the badges need the
// navigation slots, and the currency animation needs the balance texts from the header.
void BuildMainMenu(Engine::Scene&) {
    auto& catalogue = SceneCatalogue::Main();
    GameObject& canvas = UiFactory::CreateCanvas("MenuCanvas", 0);
    UiFactory::CreateImage("Background", canvas, UiFactory::Theme().background);

    // Balance header.
    GameObject& header = UiFactory::CreateRect("Header", canvas);
    // The canvas is split by height: navigation from 0 to 0.11, screens from 0.12 to 0.9 and this
    // header from 0.9 to 0.98. Changing one band means adjusting its neighbours.
    UiFactory::Span(header, {0.0f, 0.9f}, {1.0f, 0.98f});
    Text& hard = CreateBalance(header, "HardCurrency", {0.04f, 0.1f}, {0.47f, 0.9f},
                               UiFactory::Theme().success);
    Text& soft = CreateBalance(header, "SoftCurrency", {0.53f, 0.1f}, {0.96f, 0.9f},
                               UiFactory::Theme().accent);
    header.AddComponent<CurrencyUpdater>().SetTexts(&hard, &soft);

    // Screens.
    GameObject& screens = UiFactory::CreateRect("Screens", canvas);
    UiFactory::Span(screens, {0.0f, 0.12f}, {1.0f, 0.9f});
    auto& controller = screens.AddComponent<ScreenController>();
    GameObject& selection = UiFactory::CreateRect("GameSelectionScreen", screens);
    auto& selectionScreen = selection.AddComponent<GameSelectionScreen>();
    Text& title =
        UiFactory::CreateText("Title", selection, "Choose a game", 64.0f, UiFactory::Theme().text);
    UiFactory::Span(title.GetGameObject(), {0.05f, 0.86f}, {0.95f, 0.98f});
    std::vector<GameSelectionScreen::GameButton> buttons;
    const auto& games = catalogue.Games();
    for (std::size_t i = 0; i < games.size(); ++i) {
        // Each button is 0.16 high with a gap of 0.03. The first spans 0.64 to 0.8 and the fourth
        // 0.07 to 0.23. A fifth would span -0.12 to 0.04 and run off the bottom of the screen, so
        // more games need a smaller step.
        float top = 0.8f - static_cast<float>(i) * 0.19f;
        Button& button = UiFactory::CreateButton(games[i]->GameName() + "Button", selection,
                                                 games[i]->GameName(), UiFactory::Theme().primary);
        UiFactory::Span(button.GetGameObject(), {0.1f, top - 0.16f}, {0.9f, top});
        // Holds a raw pointer to the game, so the shared owners must keep it alive while the menu
        // exists.
        buttons.push_back({games[i].get(), &button});
    }
    selectionScreen.SetGameButtons(std::move(buttons));
    // The screens' popups go over the balance header and the navigation bar.
    GameObject& popups = UiFactory::CreateCanvas("MenuPopupCanvas", kMenuPopupOrder);
    selectionScreen.SetTournamentSelection(&TournamentSelectionScreen::Create(screens, popups));
    ResultsScreen& results = ResultsScreen::Create(screens, popups);
    // The same screen is the target of the Games slot below.
    controller.SetFirstScreen(&selectionScreen);

    // Navigation bar: shop, results, games, quests.
    GameObject& navigation = UiFactory::CreateRect("NavigationBar", canvas);
    UiFactory::Span(navigation, {0.0f, 0.0f}, {1.0f, 0.11f});
    Image& bar = UiFactory::CreateImage("Bar", navigation, UiFactory::Theme().panel);
    std::vector<NavigationUIInfo> slots;
    // The order must match NavigationState, whose values are the slot indices: Shop 0, Results 1,
    // Game 2, Quest 3. The fixed indices used below for buttons and badges depend on it too.
    const char* labels[] = {"Shop", "Results", "Games", "Quests"};
    GameObject* slotObjects[4] = {};
    // Kept apart from slots, because that vector is moved into the navigation UI before the
    // buttons are attached.
    Image* slotIcons[4] = {};
    for (int i = 0; i < 4; ++i) {
        GameObject& holder = UiFactory::CreateRect(std::string(labels[i]) + "Slot", navigation);
        // Each slot takes a quarter of the bar; for i = 2 that is 0.5 to 0.75.
        UiFactory::Span(holder, {0.25f * static_cast<float>(i), 0.0f},
                        {0.25f * static_cast<float>(i + 1), 1.0f});
        Image& icon = UiFactory::CreatePanel(std::string(labels[i]) + "Icon", holder,
                                             UiFactory::Theme().primaryDark, 24.0f);
        UiFactory::Span(icon.GetGameObject(), {0.1f, 0.15f}, {0.9f, 0.85f});
        UiFactory::CreateText("Label", icon.GetGameObject(), labels[i], 34.0f,
                              UiFactory::Theme().text);
        NavigationUIInfo slot;
        slot._navigationIcon = &icon;
        slotIcons[i] = &icon;
        slots.push_back(slot);
        slotObjects[i] = &holder;
    }
    auto& navigationUi = navigation.AddComponent<MainNavigationUI>();
    navigationUi.SetBar(&bar);
    navigationUi.SetSlots(std::move(slots));
    // The shop and the quests come with their own screens.
    AddNavigationButton(*slotIcons[1], &results);
    AddNavigationButton(*slotIcons[2], &selectionScreen);

    // Background refresh and badges.
    NotificationChecker::Parts parts;
    // Badges hang on the slot holders, not on the icons: index 1 is Results and index 3 is Quests.
    parts.rewardNotificationContainer =
        &CreateBadge(*slotObjects[1], "RewardBadge", parts.rewardNotificationValue);
    parts.questNotificationContainer =
        &CreateBadge(*slotObjects[3], "QuestBadge", parts.questNotificationValue);
    GameObject& checker = GameObject::Create("NotificationChecker");
    checker.AddComponent<NotificationChecker>().SetParts(parts);

    GameObject& effects = UiFactory::CreateRect("CurrencyAnimation", canvas);
    CurrencyAnimation::Parts animation;
    // Passed by name, so both prefabs must already be registered when the animation creates an
    // icon.
    animation.hardIconPrefab = kHardIconPrefab;
    animation.softIconPrefab = kSoftIconPrefab;
    animation.hardTarget = &hard.GetGameObject();
    animation.softTarget = &soft.GetGameObject();
    effects.AddComponent<CurrencyAnimation>().SetParts(animation);
}

void RegisterCurrencyIcon(const char* name, Engine::Color color) {
    // The colour is captured by value because the lambda runs later, when an icon is created,
    // after this function has returned.
    Engine::PrefabRegistry::Register(name, [color](GameObject& root) {
        root.AddComponent<RectTransform>().SetSize({64, 64});
        root.AddComponent<Image>().SetColor(color);
    });
}

}  // namespace

void RegisterClientScenes() {
    Engine::SceneRegistry::Register(kInitialisationScene, BuildInitialisation);
    Engine::SceneRegistry::Register(kPersistentManagersScene, BuildPersistentManagers);
    Engine::SceneRegistry::Register(kGameplayManagersScene, BuildGameplayManagersScene);
    Engine::SceneRegistry::Register(kMainMenuScene, BuildMainMenu);
    // Game scenes show their flavour text while they load (their logos come with the game art).
    LoadingScreen::SetGameInfoResolver([](GameSceneSO* scene) -> std::optional<LoadingGameInfo> {
        // The cast gives null for a scene that is not a game, and also for a null scene; both
        // return nullopt. A game without usable flavour text still returns an info, with
        // flavorText left at its default.
        auto* game = dynamic_cast<GameSO*>(scene);
        if (!game) return std::nullopt;
        LoadingGameInfo info;
        // The flavour text is a localisation key, looked up when the resolver is called and not at
        // registration. Checking Has first means a key missing from the table leaves the text
        // unset.
        if (!game->GameFlavorText().empty() &&
            Engine::Localization::Main().Has("Menu_General", game->GameFlavorText())) {
            info.flavorText =
                Engine::Localization::Main().Get("Menu_General", game->GameFlavorText());
        }
        return info;
    });
    // Registered here and not in BuildMainMenu, so building the menu again does not register the
    // icons again.
    RegisterCurrencyIcon(kHardIconPrefab, {0.24f, 0.78f, 0.45f, 1});
    RegisterCurrencyIcon(kSoftIconPrefab, {1.0f, 0.78f, 0.2f, 1});
}

}  // namespace Velmora
