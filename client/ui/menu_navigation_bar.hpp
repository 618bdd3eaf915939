#pragma once

#include <array>

#include "client/core/types/navigation_state.hpp"

namespace Velmora {

class MainNavigationUI;
class ScreenBase;

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

// The menu's bottom bar: one slot per NavigationState (shop, results, games, quests), each an
// icon with its label. A slot does nothing until a screen's builder binds it; binding makes a
// tap on the icon change to that screen.
class MenuNavigationBar {
  public:
    static MenuNavigationBar Build(Engine::GameObject& canvas);

    // A second binding of the same slot replaces the first.
    void Bind(NavigationState slot, ScreenBase& screen);
    // The slot's holder, where badges go. Throws std::out_of_range for NavigationState::None.
    Engine::GameObject& Slot(NavigationState slot) const;
    MainNavigationUI& Navigation() const { return *navigation_; }

  private:
    struct SlotParts {
        Engine::GameObject* holder = nullptr;
        Engine::Image* icon = nullptr;
    };
    const SlotParts& PartsOf(NavigationState slot) const;

    std::array<SlotParts, 4> slots_{};
    MainNavigationUI* navigation_ = nullptr;
};

}  // namespace Velmora
