#pragma once

#include <string>
#include <vector>

#include "engine/render/sprite.hpp"

namespace Velmora {

namespace Engine {
class Renderer;
}

// Every picture the menus use: our SVG art in content/art/ at the window's size, or the same
// picture painted by code when an SVG cannot be drawn. Load creates the textures in
// the renderer and fills the default rich-text atlas: <sprite=0> and <sprite=1> the premium
// currency, <sprite=2> the experience star, <sprite=3> and <sprite=4> the coin, <sprite=5>
// the prize coin.
struct UiArt {
    Engine::Sprite premium;
    Engine::Sprite coin;
    Engine::Sprite prizeCoin;
    Engine::Sprite star;
    Engine::Sprite crown;
    Engine::Sprite backgroundTile;
    // Navigation icons in NavigationState order (shop, results, game, quest): normal and active.
    Engine::Sprite navNormal[4];
    Engine::Sprite navActive[4];
    Engine::Sprite navBar;
    // Podium medals for ranks 1 to 3.
    Engine::Sprite medals[3];

    static const UiArt& Load(Engine::Renderer& renderer);
    // The SVGs (content/art/<name>.svg) Load draws.
    static std::vector<std::string> VectorNames();
    // The art loaded last (empty sprites before any Load).
    static const UiArt& Current();
};

namespace Engine {
class Image;
}

// Puts rank's podium medal on icon (white, aspect kept) when rank is 1 to 3 and the medal art
// is loaded; false otherwise, leaving icon as it was.
bool ShowPodiumMedal(Engine::Image& icon, int rank);

}  // namespace Velmora
