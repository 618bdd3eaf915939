/*
 * Checks the two ways coordinates come in, as "latitude,longitude" text and as a JSON settings
 * file, and then what a service does with and without them. Both readers are called without a
 * service object and answer with an empty optional when the input is refused. The last test hands
 * a reading to the service directly and walks it through start and stop.
 */
#include "engine/services/location/configured_location_service.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

TEST(ConfiguredLocationServiceTest, CoordinatesFromTheCommandLine) {
    struct Case {
        const char* text;
        bool valid;
        double latitude;
        double longitude;
    };
    // The limits themselves are accepted, as "90,-180" shows, while 91 and 181 lie just outside
    // them. An exponent is refused even though strtod-like parsers would read it.
    const Case cases[] = {
        {"48.85,2.35", true, 48.85, 2.35},
        {"-33.9,151.2", true, -33.9, 151.2},
        {"90,-180", true, 90, -180},
        {"48,85,2,35", false, 0, 0},  // decimal commas are not coordinates
        {"91,0", false, 0, 0},
        {"0,181", false, 0, 0},
        {"48.85", false, 0, 0},
        {"48.85,", false, 0, 0},
        {"abc,def", false, 0, 0},
        {"1e3,2", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        auto reading = ConfiguredLocationService::ParseCoordinates(c.text);
        ASSERT_EQ(reading.has_value(), c.valid) << c.text;
        // A refused text has no reading to compare, and dereferencing the empty optional would be
        // undefined.
        if (!reading) continue;
        EXPECT_DOUBLE_EQ(reading->latitude, c.latitude);
        EXPECT_DOUBLE_EQ(reading->longitude, c.longitude);
    }
}

TEST(ConfiguredLocationServiceTest, CoordinatesFromTheDataFolder) {
    Log::SetStderrEnabled(false);
    auto folder =
        std::filesystem::temp_directory_path() / ("velmora-location-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto file = folder / ConfiguredLocationService::kSettingsFileName;
    EXPECT_FALSE(ConfiguredLocationService::ReadSettingsFile(file)) << "no file, no location";
    struct Case {
        const char* text;
        bool valid;
    };
    // The second text differs from the first only in its quotes: a number given as a string is
    // refused, not converted. The latitude 137.0 breaks the limit of 90.
    for (const Case& c : {Case{R"({"latitude": 37.77, "longitude": -122.42})", true},
                          Case{R"({"latitude": "37.77", "longitude": -122.42})", false},
                          Case{R"({"latitude": 137.0, "longitude": 0})", false},
                          Case{"[1, 2]", false}, Case{"not json", false}}) {
        // The unnamed stream truncates the file and closes it at the end of this statement, so the
        // read below sees the whole new text and nothing of the previous case.
        std::ofstream(file) << c.text;
        EXPECT_EQ(ConfiguredLocationService::ReadSettingsFile(file).has_value(), c.valid) << c.text;
    }
    std::filesystem::remove_all(folder);
}

TEST(ConfiguredLocationServiceTest, WithoutCoordinatesTheServiceIsOffAndFails) {
    ConfiguredLocationService none;
    EXPECT_FALSE(none.IsEnabledByUser());
    none.Start();
    // Start returns normally without coordinates; the failure shows only in the status.
    EXPECT_EQ(none.Status(), LocationServiceStatus::Failed);

    ConfiguredLocationService paris(LocationReading{48.85, 2.35});
    EXPECT_TRUE(paris.IsEnabledByUser());
    paris.Start();
    EXPECT_EQ(paris.Status(), LocationServiceStatus::Running);
    EXPECT_DOUBLE_EQ(paris.LastReading().latitude, 48.85);
    paris.Stop();
    EXPECT_EQ(paris.Status(), LocationServiceStatus::Stopped);
}

}  // namespace
}  // namespace Velmora::Engine
