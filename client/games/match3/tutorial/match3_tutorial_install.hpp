#pragma once

namespace Velmora::Match3 {

// Adds the match-3 tutorial to the match-3 scene (after the scene is registered).
void InstallMatch3Tutorial();

}  // namespace Velmora::Match3
