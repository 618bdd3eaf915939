#pragma once

namespace Velmora {

// A tab of the navigation bar; the value is also the index of its slot.
enum class NavigationState : int {
    None = -1,
    Shop = 0,
    Results = 1,
    Game = 2,
    Quest = 3,
};

}  // namespace Velmora
