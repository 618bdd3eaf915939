#include "engine/services/location/geoclue_location_service.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

// Polls as a frame loop would until the start settles; the service's own limit ends it.
LocationServiceStatus PollUntilSettled(GeoClueLocationService& service) {
    const auto giveUp =
        std::chrono::steady_clock::now() +
        std::chrono::duration<double>(GeoClueLocationService::kStartLimitSeconds + 5.0);
    while (service.Status() == LocationServiceStatus::Initializing &&
           std::chrono::steady_clock::now() < giveUp) {
        service.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return service.Status();
}

TEST(GeoClueLocationServiceTest, WithoutAServiceAStartFailsInsteadOfHanging) {
    if (GeoClueLocationService::ServiceAnswers()) GTEST_SKIP() << "a GeoClue service answers";
    Log::SetStderrEnabled(false);
    GeoClueLocationService service;
    EXPECT_FALSE(service.IsEnabledByUser());
    EXPECT_EQ(service.Status(), LocationServiceStatus::Stopped);
    service.Start();
    EXPECT_EQ(PollUntilSettled(service), LocationServiceStatus::Failed);
    // A failed start may be retried, and fails the same way.
    service.Start();
    EXPECT_EQ(PollUntilSettled(service), LocationServiceStatus::Failed);
    service.Stop();
    EXPECT_EQ(service.Status(), LocationServiceStatus::Stopped);
}

TEST(GeoClueLocationServiceTest, ARunningServiceGivesACoarseReading) {
    if (!GeoClueLocationService::ServiceAnswers()) GTEST_SKIP() << "no GeoClue service answers";
    GeoClueLocationService service;
    EXPECT_TRUE(service.IsEnabledByUser());
    service.Start();
    LocationServiceStatus settled = PollUntilSettled(service);
    ASSERT_NE(settled, LocationServiceStatus::Initializing);
    // The desktop's agent may refuse; only a reading it gives must make sense.
    if (settled == LocationServiceStatus::Running) {
        LocationReading reading = service.LastReading();
        EXPECT_GE(reading.latitude, -90.0);
        EXPECT_LE(reading.latitude, 90.0);
        EXPECT_GE(reading.longitude, -180.0);
        EXPECT_LE(reading.longitude, 180.0);
    }
    service.Stop();
    EXPECT_EQ(service.Status(), LocationServiceStatus::Stopped);
}

TEST(GeoClueLocationServiceTest, StoppingMidStartLeavesNothingBehind) {
    Log::SetStderrEnabled(false);
    // Started and stopped before any reply is taken in: the late reply must find
    // nothing of the old start, and a new start must begin afresh.
    for (int round = 0; round < 3; ++round) {
        GeoClueLocationService service;
        service.Start();
        service.Stop();
        EXPECT_EQ(service.Status(), LocationServiceStatus::Stopped);
        service.Start();
        EXPECT_NE(PollUntilSettled(service), LocationServiceStatus::Initializing);
        service.Stop();
    }
}

}  // namespace
}  // namespace Velmora::Engine
