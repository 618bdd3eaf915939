#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Runner {

// Bends the drawn world with distance: sets the "_Curvature" and "_Distance" globals the
// mesh drawing reads. Play and physics keep the straight world.
class CurvedWorldApplier : public Engine::Component {
  public:
    static constexpr float CurvatureScaleUnit = 1000.0f;
    Engine::Vector3 _curvature{0, 0, 0};
    float _distance = 10.0f;

    void Start() override { ApplyCurvature(); }
    void OnDisable() override { ResetCurvature(); }
    void ApplyCurvature();
    void ResetCurvature();
};

}  // namespace Velmora::Runner
