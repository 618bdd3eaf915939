#pragma once

namespace Velmora {

class DynamicNavigationUI;
class InformationPopup;
class LoadingScreen;
class MainNavigationUI;
class WaitingScreen;

namespace Engine {
class GameObject;
}

// The overlays any Part raises through the event bus, each on its own canvas above the menu:
// the waiting screen (sorting order 800), the information popup (900) and the loading screen
// (1000). Built as root objects of the scene being built (the persistent managers scene).
struct MenuOverlays {
    static constexpr int kWaitingOrder = 800;
    static constexpr int kPopupOrder = 900;
    static constexpr int kLoadingOrder = 1000;

    WaitingScreen* waitingScreen = nullptr;
    InformationPopup* informationPopup = nullptr;
    LoadingScreen* loadingScreen = nullptr;

    static MenuOverlays Build();
};

// The two bottom bars, with one slot per NavigationState (shop, results, game, quest), built
// under a canvas and anchored to its bottom edge.
MainNavigationUI& BuildMainNavigation(Engine::GameObject& canvas);
DynamicNavigationUI& BuildDynamicNavigation(Engine::GameObject& canvas);

}  // namespace Velmora
