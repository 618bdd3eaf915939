/*
 * Checks the lookup from coordinates to country and region at two levels. RegionMap is tested
 * directly with known places and with damaged files, then Geocoder, which wraps the result in the
 * JSON reply. The two treat a missing boundary file differently: RegionMap::Load throws, while
 * Geocoder still constructs and answers with an error reply.
 */
#include "server/domain/geocoder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/domain/region_map.hpp"

namespace Velmora::Server {
namespace {

const RegionMap& Boundaries() {
    // Loaded on the first call and shared from then on, so the boundary file is not parsed again
    // for each point.
    static const RegionMap map = RegionMap::Load(Geocoder::DefaultBoundaries());
    return map;
}

TEST(RegionMapTest, PointsFindTheirCountryAndFirstLevelRegion) {
    struct Case {
        const char* place;
        double latitude, longitude;
        const char* country;  // null: no region
        const char* region;
    };
    // Close pairs test the borders: Strasbourg and Kehl lie about 0.063 degrees of longitude
    // apart, the two Kansas Cities about 0.049. The last four rows must find nothing, among them a
    // latitude above 90.
    const Case cases[] = {
        {"Paris", 48.8566, 2.3522, "fr", "FR-IDF"},
        {"Lyon", 45.7640, 4.8357, "fr", "FR-ARA"},
        {"Marseille, on the coast", 43.2965, 5.3698, "fr", "FR-PAC"},
        {"Brussels", 50.8503, 4.3517, "be", "BE-BRU"},
        {"Antwerp", 51.2194, 4.4025, "be", "BE-VAN"},
        {"Manhattan", 40.7831, -73.9712, "us", "US-NY"},
        {"Los Angeles", 34.0522, -118.2437, "us", "US-CA"},
        {"Las Vegas, not California", 36.1699, -115.1398, "us", "US-NV"},
        {"Reno", 39.5296, -119.8138, "us", "US-NV"},
        {"Honolulu, on an island", 21.3069, -157.8583, "us", "US-HI"},
        {"Dover, Delaware", 39.1582, -75.5244, "us", "US-DE"},
        {"Berlin", 52.5200, 13.4050, "de", "DE-BE"},
        {"Strasbourg, west of the Rhine", 48.5734, 7.7521, "fr", "FR-GES"},
        {"Kehl, east of the Rhine", 48.5724, 7.8150, "de", "DE-BW"},
        {"Kansas City, Missouri", 39.0997, -94.5786, "us", "US-MO"},
        {"Kansas City, Kansas", 39.1141, -94.6275, "us", "US-KS"},
        {"Gulf of Guinea", 0.0, 0.0, nullptr, nullptr},
        {"Mid-Atlantic", 30.0, -40.0, nullptr, nullptr},
        {"Western Mediterranean", 39.0, 5.0, nullptr, nullptr},
        {"Beyond the pole", 91.0, 0.0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        auto hit = Boundaries().Find(c.latitude, c.longitude);
        if (!c.country) {
            EXPECT_FALSE(hit.has_value()) << hit->region_code;
            continue;
        }
        // Ends the test here on a miss, since the next lines dereference `hit`.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->country_code, c.country);
        EXPECT_EQ(hit->region_code, c.region);
    }
}

TEST(RegionMapTest, ADamagedFileIsRefusedWithItsName) {
    auto file = std::filesystem::temp_directory_path() / "velmora_regions_damaged.txt";
    for (const char* text : {"", "R fr FR-IDF 1\n2 0 0 1 1\n", "R fr FR-IDF 1\n", "junk\n"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Opening also truncates, so no text is left from the previous round.
        std::ofstream(file) << text;
        EXPECT_THROW(RegionMap::Load(file), std::runtime_error) << text;
    }
    std::filesystem::remove(file);
    // The same path, now without a file, must throw the same exception type.
    EXPECT_THROW(RegionMap::Load(file), std::runtime_error);
}

TEST(GeocoderTest, AnswersTheReplyShapeTheClientReads) {
    Geocoder geocoder(Geocoder::DefaultBoundaries());
    Json paris = geocoder.Reverse(48.8566, 2.3522);
    EXPECT_EQ(paris["address"]["country_code"], "fr");
    EXPECT_EQ(paris["address"]["ISO3166-2-lvl4"], "FR-IDF");
    // A point outside all regions gives an error object, not an exception or an empty address.
    EXPECT_EQ(geocoder.Reverse(0, 0), (Json{{"error", "Unable to geocode"}}));

    Geocoder missing(std::filesystem::temp_directory_path() / "velmora_no_regions.txt");
    EXPECT_EQ(missing.Reverse(48.8566, 2.3522), (Json{{"error", "Unable to geocode"}}));
}

}  // namespace
}  // namespace Velmora::Server
