#pragma once

namespace Velmora {

class BrowserPopup;
namespace Engine {
class GameObject;
}

// "BrowserPopup" with its text, OpenAgain and Close, shown at once over the menu.
BrowserPopup& BuildBrowserPopup(Engine::GameObject& popups);

}  // namespace Velmora
