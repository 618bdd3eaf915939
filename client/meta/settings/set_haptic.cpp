#include "client/meta/settings/set_haptic.hpp"

#include "engine/log/log.hpp"
#include "engine/services/haptics/haptics_service.hpp"

namespace Velmora {

void SetHaptic::SetHapticState(bool state) {
    Engine::HapticsService::Current().SetEnabled(state);
    Engine::Log::Info(state ? "Haptics on" : "Haptics off");
}

}  // namespace Velmora
