#pragma once

namespace Velmora::Solitaire {

// Adds the solitaire tutorial to the solitaire scene (after the scene is registered).
void InstallSolitaireTutorial();

}  // namespace Velmora::Solitaire
