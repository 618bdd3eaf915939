#pragma once

#include <memory>

#include "engine/services/location/location_service.hpp"

namespace Velmora::Engine {

// The desktop's own location, asked of the GeoClue service on the system bus at city
// accuracy. Its replies arrive on the default GLib main context, which Poll() pumps
// without blocking; Status() polls too, so a caller that only checks the status
// still sees the reading arrive.
class GeoClueLocationService : public LocationService {
  public:
    static constexpr const char* kDesktopId = "velmora";
    // Without a location or an error by then, the start counts as failed.
    static constexpr double kStartLimitSeconds = 10.0;
    static constexpr double kProbeTimeoutSeconds = 0.5;

    GeoClueLocationService();
    ~GeoClueLocationService() override;
    GeoClueLocationService(const GeoClueLocationService&) = delete;
    GeoClueLocationService& operator=(const GeoClueLocationService&) = delete;

    // A GeoClue service runs, or can be started, on the system bus. Never starts a bus;
    // waits at most kProbeTimeoutSeconds per question.
    static bool ServiceAnswers();

    // Access is granted by the desktop's own GeoClue agent once the service is asked.
    Task<LocationPermission> RequestPermission() override { co_return LocationPermission::Granted; }
    bool IsEnabledByUser() const override { return ServiceAnswers(); }
    void Start() override;
    void Stop() override;
    LocationServiceStatus Status() const override;
    LocationReading LastReading() const override;
    void Poll() override;

  private:
    struct Session;
    std::unique_ptr<Session> session_;
};

}  // namespace Velmora::Engine
