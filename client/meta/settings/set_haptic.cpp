#include "client/meta/settings/set_haptic.hpp"

#include "engine/services/haptics/haptics_service.hpp"

namespace Velmora {

void SetHaptic::SetHapticState(bool state) {
    // The service logs the change.
    Engine::HapticsService::Current().SetEnabled(state);
}

}  // namespace Velmora
