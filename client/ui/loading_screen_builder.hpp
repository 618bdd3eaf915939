#pragma once

namespace Velmora {

class LoadingScreen;

namespace Engine {
class GameObject;
}

// The loading screen under an overlay canvas of the persistent managers scene: a backdrop
// with the product's name, the loading game's logo and flavour text, and the progress bar.
LoadingScreen& BuildLoadingScreen(Engine::GameObject& canvas);

}  // namespace Velmora
