#pragma once

namespace Velmora {

// The whole app's haptic feedback on or off.
class SetHaptic {
  public:
    static void SetHapticState(bool state);
};

}  // namespace Velmora
