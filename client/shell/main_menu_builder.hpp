#pragma once

namespace Velmora {

namespace Engine {
class Scene;
}

// The main menu: the balance header, the screens with their popups, the navigation bar with
// its badges and the currency animation, each from the builder beside its class.
void BuildMainMenu(Engine::Scene& scene);

}  // namespace Velmora
