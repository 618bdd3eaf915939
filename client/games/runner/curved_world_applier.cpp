/*
 * Publishes the bend to the shaders when the component starts and flattens it again when disabled.
 */
#include "client/games/runner/curved_world_applier.hpp"

#include "engine/render/scene/shader_globals.hpp"

namespace Velmora::Runner {

void CurvedWorldApplier::ApplyCurvature() {
    // A curvature of 5 reaches the shader as 0.005.
    Engine::ShaderGlobals::SetVector(
        "_Curvature", {_curvature.x / CurvatureScaleUnit, _curvature.y / CurvatureScaleUnit, 0});
    Engine::ShaderGlobals::SetFloat("_Distance", _distance);
}

void CurvedWorldApplier::ResetCurvature() {
    Engine::ShaderGlobals::SetVector("_Curvature", {});
}

}  // namespace Velmora::Runner
