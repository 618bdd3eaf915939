#pragma once

namespace Velmora {

// Adds each installed game's tutorial to its scene; after RegisterGameScenes.
void InstallGameTutorials();

}  // namespace Velmora
