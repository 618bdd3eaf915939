#pragma once

namespace Velmora {

class WaitingScreen;

namespace Engine {
class GameObject;
}

// The waiting screen under an overlay canvas of the persistent managers scene: a shade with
// the spinning emblem, hidden until a request waits.
WaitingScreen& BuildWaitingScreen(Engine::GameObject& canvas);

}  // namespace Velmora
