#pragma once

#include <string>

namespace Velmora {

// The device's unique identifier ("device_uid"): derived from the machine id and
// the app's name with a keyed hash, so it is stable for this app on this machine
// but never reveals the machine id itself, nor matches what other apps derive.
class DeviceIdentity {
  public:
    static const std::string& Uid();
    // Derivation for a given machine id (exposed for tests).
    static std::string Derive(const std::string& machineId);
};

}  // namespace Velmora
