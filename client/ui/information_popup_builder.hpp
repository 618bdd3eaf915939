#pragma once

namespace Velmora {

class InformationPopup;

namespace Engine {
class GameObject;
}

// The information popup under an overlay canvas of the persistent managers scene: a shade
// and a window with the title, the description and a close button.
InformationPopup& BuildInformationPopup(Engine::GameObject& canvas);

}  // namespace Velmora
