#pragma once

namespace Velmora {

class MenuNavigationBar;
class QuestScreen;
namespace Engine {
class GameObject;
}

// The quests screen under the screens' parent, bound to the navigation bar's quest slot.
QuestScreen& BuildQuestScreen(Engine::GameObject& screens, MenuNavigationBar& navigation);

}  // namespace Velmora
