#pragma once

namespace Velmora {

class InternetCheckerPopup;

namespace Engine {
class GameObject;
}

// The reconnection popup under an overlay canvas of the persistent managers scene: a dark
// backdrop and a window with the countdown line, no close button (the requests wait on it).
InternetCheckerPopup& BuildInternetCheckerPopup(Engine::GameObject& canvas);

}  // namespace Velmora
