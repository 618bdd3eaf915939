#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::Server {

struct RegionHit {
    std::string country_code;  // ISO 3166-1 alpha-2, lower case
    std::string region_code;   // ISO 3166-2 of the first administrative level
};

// First-level administrative boundaries (simplified outlines) with a one-degree grid over
// them, so a lookup tests only the few outlines near the point.
class RegionMap {
  public:
    // Throws std::runtime_error naming the file when it cannot be read or is malformed.
    static RegionMap Load(const std::filesystem::path& file);

    // The region holding the point; a point just off a simplified coast or border takes
    // the nearest region within a few kilometres; the open sea gives nothing.
    std::optional<RegionHit> Find(double latitude, double longitude) const;

    std::size_t RegionCount() const { return regions_.size(); }

  private:
    struct Point {
        std::int32_t x, y;  // thousandths of a degree of longitude and latitude
    };
    struct Ring {
        std::uint32_t first, count;  // into points_
        std::int32_t min_x, min_y, max_x, max_y;
    };
    struct Region {
        std::string country_code, region_code;
        std::uint32_t first_ring, ring_count;
    };

    void Index();
    bool Contains(const Region& region, Point p) const;
    // Squared distance from p to the region's nearest edge, in grid units squared.
    double DistanceSquared(const Region& region, Point p) const;
    const std::vector<std::uint32_t>& Cell(int column, int row) const;

    std::vector<Point> points_;
    std::vector<Ring> rings_;
    std::vector<Region> regions_;
    std::vector<std::vector<std::uint32_t>> cells_;  // region ids per one-degree cell
};

}  // namespace Velmora::Server
