#pragma once

#include <filesystem>
#include <string>

namespace Velmora {

// The device's identifier ("device_uid"): a random id made once per installation and kept
// in its data folder, sent only as a keyed hash of it. Two data folders on one machine are
// two devices, and the stored id itself never leaves the device.
class DeviceIdentity {
  public:
    static constexpr const char* kFileName = "device_id";

    // The installation's identifier, from `dataFolder`, made there on first use. A damaged
    // file is kept beside it as "device_id.damaged" and a new id made; a folder that cannot
    // keep one gives a one-off id for this run (both logged).
    static std::string ForInstallation(const std::filesystem::path& dataFolder);
    // A one-off identifier for a run without a data folder.
    static const std::string& Uid();
    // What is sent for a stored id (exposed for tests).
    static std::string Derive(const std::string& installationId);
};

}  // namespace Velmora
