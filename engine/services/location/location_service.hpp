#pragma once

#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

enum class LocationPermission { Granted, Denied, DeniedAndDontAskAgain };

enum class LocationServiceStatus { Stopped, Initializing, Running, Failed };

struct LocationReading {
    double latitude = 0.0;
    double longitude = 0.0;
};

// The device's coarse location. A reading is taken by starting the service,
// polling Status() until it leaves Initializing, then reading LastReading().
class LocationService {
  public:
    virtual ~LocationService() = default;

    // Asks the player (or the platform) for coarse location access.
    virtual Task<LocationPermission> RequestPermission() = 0;
    // Location is switched on for this device.
    virtual bool IsEnabledByUser() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual LocationServiceStatus Status() const = 0;
    // Meaningful while Status() is Running.
    virtual LocationReading LastReading() const = 0;
    // Once a frame: lets a service whose replies arrive asynchronously take them in.
    virtual void Poll() {}

    // The service the client uses; a disabled stand-in until one is set.
    static LocationService& Current();
    // Not owned; null returns to the stand-in.
    static void SetCurrent(LocationService* service);
};

}  // namespace Velmora::Engine
