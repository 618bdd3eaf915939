#pragma once

namespace Velmora {

class GameSelectionScreen;

namespace Engine {
class GameObject;
}

// The menu's first screen under the screens' parent: its title and one button per game of
// the scene catalogue, top to bottom in the catalogue's order.
GameSelectionScreen& BuildGameSelectionScreen(Engine::GameObject& screens);

}  // namespace Velmora
