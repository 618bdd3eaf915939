#pragma once

namespace Velmora {

namespace Engine {
class GameObject;
}

class SideMenuPopup;
class SettingsPopup;

struct SideMenu {
    SideMenuPopup* sideMenu = nullptr;
    SettingsPopup* settings = nullptr;
};

// The header's menu button (top left), the side menu it opens and the settings popup the
// side menu opens, built over `popups`.
SideMenu BuildSideMenu(Engine::GameObject& canvas, Engine::GameObject& popups);

}  // namespace Velmora
