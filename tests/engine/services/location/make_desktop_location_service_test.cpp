/*
 * Runs the location service factory over combinations of configured coordinates and headless mode,
 * and tells by dynamic_cast which kind of service came back. Configured coordinates win in either
 * mode, and GeoClue is expected only in a windowed run without them.
 */
#include "engine/services/location/make_desktop_location_service.hpp"

#include <gtest/gtest.h>

#include "engine/services/location/configured_location_service.hpp"
#include "engine/services/location/geoclue_location_service.hpp"

namespace Velmora::Engine {
namespace {

TEST(MakeDesktopLocationServiceTest, ConfiguredCoordinatesFirstThenGeoClueThenOff) {
    // The last case depends on the machine: with GeoClue answering it expects that service,
    // otherwise the configured one without coordinates.
    const bool geoClueAnswers = GeoClueLocationService::ServiceAnswers();
    const LocationReading paris{48.85, 2.35};
    struct Case {
        const char* name;
        std::optional<LocationReading> configured;
        bool headless;
        bool expectGeoClue;
    };
    const Case cases[] = {
        {"configured, windowed", paris, false, false},
        {"configured, headless", paris, true, false},
        {"nothing configured, headless never asks GeoClue", std::nullopt, true, false},
        {"nothing configured, windowed", std::nullopt, false, geoClueAnswers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto service = MakeDesktopLocationService(c.configured, c.headless);
        // Stops the test before the pointer is used below.
        ASSERT_NE(service, nullptr);
        if (c.expectGeoClue) {
            EXPECT_NE(dynamic_cast<GeoClueLocationService*>(service.get()), nullptr);
            // Only the type is checked here; the GeoClue service is not started, so the result
            // does not hang on the desktop granting a location.
            continue;
        }
        auto* configured = dynamic_cast<ConfiguredLocationService*>(service.get());
        ASSERT_NE(configured, nullptr);
        // Without coordinates it is the switched-off service; with them it has them.
        EXPECT_EQ(configured->IsEnabledByUser(), c.configured.has_value());
        // The same call tells the two outcomes apart: it leads to Running with the given
        // coordinates and to Failed without them.
        configured->Start();
        if (c.configured) {
            EXPECT_EQ(configured->Status(), LocationServiceStatus::Running);
            EXPECT_DOUBLE_EQ(configured->LastReading().latitude, c.configured->latitude);
            EXPECT_DOUBLE_EQ(configured->LastReading().longitude, c.configured->longitude);
        } else {
            EXPECT_EQ(configured->Status(), LocationServiceStatus::Failed);
        }
    }
}

}  // namespace
}  // namespace Velmora::Engine
