#pragma once

namespace Velmora::Engine {

class Engine;

// Tweens advance in the engine's tween phase on its scaled and unscaled clocks, and die with
// what they animate: they hold raw references, so the world's release of an object,
// transform or component kills its tweens.
void InstallTweenPhase(Engine& engine);

}  // namespace Velmora::Engine
