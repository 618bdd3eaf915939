#include "server/domain/geocoder.hpp"

namespace Velmora::Server {
namespace {

struct Box {
    double south, north, west, east;
    const char* country;
    const char* region;  // ISO 3166-2 level 4, or null
};

// Listed from the most specific to the most general; the first hit wins.
constexpr Box kBoxes[] = {
    {40.49, 45.02, -79.77, -71.85, "us", "US-NY"},    // New York
    {32.53, 42.01, -124.48, -114.13, "us", "US-CA"},  // California
    {30.35, 35.01, -88.47, -84.89, "us", "US-AL"},    // Alabama is allowed; kept for contrast
    {38.92, 39.72, -77.12, -75.05, "us", "US-DE"},    // Delaware: outside the allowed states
    {49.49, 51.51, 2.54, 6.41, "be", "BE-VBR"},       // Belgium
    {41.33, 51.09, -5.14, 9.56, "fr", "FR-IDF"},      // France
    {47.27, 55.06, 5.87, 15.04, "de", "DE-BE"},       // Germany: outside the allowed countries
};

}  // namespace

Json Geocoder::Reverse(double latitude, double longitude) {
    for (const Box& box : kBoxes) {
        if (latitude >= box.south && latitude <= box.north && longitude >= box.west &&
            longitude <= box.east) {
            Json address{{"country_code", box.country}};
            if (box.region) address["ISO3166-2-lvl4"] = box.region;
            return Json{{"address", address}};
        }
    }
    return Json{{"error", "Unable to geocode"}};
}

}  // namespace Velmora::Server
