#pragma once

namespace Velmora::Bubble {

// Adds the bubble tutorial to the bubble scene (after the scene is registered).
void InstallBubbleTutorial();

}  // namespace Velmora::Bubble
