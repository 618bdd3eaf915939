#pragma once

namespace Velmora {

class LevelUpdater;
namespace Engine {
class GameObject;
}

// The header's level button ("Level") and the levels popup ("LevelsPopup") it opens, on the
// popups' canvas.
LevelUpdater& BuildLevelUpdater(Engine::GameObject& header, Engine::GameObject& popupCanvas);

}  // namespace Velmora
