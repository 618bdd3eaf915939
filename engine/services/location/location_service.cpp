/*
 * Holds the process-wide pointer to the location service in use, with a fallback behind it so that
 * Current() always has something to return.
 */
#include "engine/services/location/location_service.hpp"

namespace Velmora::Engine {
namespace {

// Grants access but never has a location: the check ends on its retry popup.
class NoLocationService : public LocationService {
  public:
    Task<LocationPermission> RequestPermission() override { co_return LocationPermission::Granted; }
    bool IsEnabledByUser() const override { return false; }
    void Start() override {}
    void Stop() override {}
    // Failed from the outset, so a caller waiting for Initializing to end does not wait at all.
    LocationServiceStatus Status() const override { return LocationServiceStatus::Failed; }
    LocationReading LastReading() const override { return {}; }
};

LocationService*& CurrentService() {
    static LocationService* current = nullptr;
    return current;
}

}  // namespace

LocationService& LocationService::Current() {
    // Lives until the process exits, so a reference to it stays valid after another service is
    // set.
    static NoLocationService none;
    LocationService* current = CurrentService();
    return current ? *current : none;
}

void LocationService::SetCurrent(LocationService* service) {
    // The owner must set another service or null before destroying this one, or Current() would
    // return a dangling reference.
    CurrentService() = service;
}

}  // namespace Velmora::Engine
