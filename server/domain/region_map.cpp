/*
 * Loads region outlines from a text file and answers which region a coordinate lies in. Load
 * parses regions into flat arrays, where a region names a run of rings and a ring a run of points,
 * then calls Index to list the regions near each one-degree cell. Find turns a coordinate into
 * file units, takes the candidates of its cell, looks for one that contains the point and
 * otherwise takes the nearest within the snap distance. Index must run after the arrays are filled
 * and before any Find.
 */
#include "server/domain/region_map.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace Velmora::Server {
namespace {

constexpr int kScale = 1000;  // file units per degree
constexpr int kColumns = 360;
constexpr int kRows = 180;
// How far off a simplified outline a point may stand and still be on land: about 5 km.
constexpr double kSnapUnits = 0.05 * kScale;

// Shifting by 180 degrees first keeps the division from rounding negative longitudes toward zero:
// x = -500 gives 179500 / 1000 = 179. Longitude 180 would give 360, so it is clamped into the last
// column, 359.
int ColumnOf(std::int32_t x) {
    return std::clamp((x + 180 * kScale) / kScale, 0, kColumns - 1);
}
int RowOf(std::int32_t y) {
    return std::clamp((y + 90 * kScale) / kScale, 0, kRows - 1);
}

// Projects p onto the segment and clamps t to its ends. For p (5,3) and a segment from (0,0) to
// (4,0), t = 20/16 becomes 1, the nearest point is (4,0) and the result is 1 + 9 = 10. A segment
// of zero length is treated as the point a.
double SegmentDistanceSquared(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double length = dx * dx + dy * dy;
    double t = length > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0) : 0;
    double cx = ax + t * dx - px, cy = ay + t * dy - py;
    return cx * cx + cy * cy;
}

// The next line of rest (without its end), and rest moved past it; false at the end.
bool NextLine(std::string_view& rest, std::string_view& line) {
    if (rest.empty()) return false;
    const std::size_t end = rest.find('\n');
    // Without a final newline, end is npos and substr takes all that is left, so the last line is
    // still returned.
    line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return true;
}

// Carriage returns count as spaces, so files with CRLF line ends do not leave one in a word.
std::string_view SkipSpaces(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool NextWord(std::string_view& line, std::string_view& word) {
    line = SkipSpaces(line);
    // The min turns npos into the line's length when the word runs to the end.
    const std::size_t end = std::min(line.find_first_of(" \t\r"), line.size());
    word = line.substr(0, end);
    line.remove_prefix(end);
    return !word.empty();
}

// std::from_chars does not skip leading spaces, hence the call before it. Overflow is an error, as
// is a minus sign for an unsigned type.
template <class Number>
bool NextNumber(std::string_view& line, Number& value) {
    line = SkipSpaces(line);
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc()) return false;
    line.remove_prefix(static_cast<std::size_t>(end - line.data()));
    return true;
}

[[noreturn]] void Malformed(const std::filesystem::path& file, std::size_t line) {
    throw std::runtime_error("malformed region boundaries in " + file.string() + " at line " +
                             std::to_string(line));
}

}  // namespace

// A region is a header, "R country code rings", followed by one line per ring: a point count, then
// x y pairs with longitude first. "4 0 0 1000 0 1000 1000 0 1000" is a one-degree square. Empty
// lines may stand between regions but not inside one.
RegionMap RegionMap::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the region boundaries " + file.string());
    // The line and word views point into this string, so it must outlive the parsing; the region
    // codes are copied out.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RegionMap map;
    std::string_view rest = text;
    std::size_t number = 0;
    std::string_view line;
    while (NextLine(rest, line)) {
        ++number;
        if (line.empty()) continue;
        Region region;
        std::uint32_t rings = 0;
        std::string_view tag, country, code;
        if (!NextWord(line, tag) || tag != "R" || !NextWord(line, country) ||
            !NextWord(line, code) || !NextNumber(line, rings) || rings == 0) {
            Malformed(file, number);
        }
        region.country_code = country;
        region.region_code = code;
        // Taken before this region's rings are appended, so it is the index of the first of them.
        region.first_ring = static_cast<std::uint32_t>(map.rings_.size());
        region.ring_count = rings;
        for (std::uint32_t r = 0; r < rings; ++r) {
            if (!NextLine(rest, line)) Malformed(file, number);
            ++number;
            std::uint32_t count = 0;
            // Fewer than three points enclose no area. The first point need not be repeated at the
            // end, as the edge loops join last to first.
            if (!NextNumber(line, count) || count < 3) Malformed(file, number);
            // The box starts inside out, so the first point sets all four sides.
            Ring ring{static_cast<std::uint32_t>(map.points_.size()),
                      count,
                      std::numeric_limits<std::int32_t>::max(),
                      std::numeric_limits<std::int32_t>::max(),
                      std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::min()};
            for (std::uint32_t i = 0; i < count; ++i) {
                Point p{};
                if (!NextNumber(line, p.x) || !NextNumber(line, p.y) ||
                    std::abs(p.x) > 180 * kScale || std::abs(p.y) > 90 * kScale) {
                    Malformed(file, number);
                }
                ring.min_x = std::min(ring.min_x, p.x);
                ring.min_y = std::min(ring.min_y, p.y);
                ring.max_x = std::max(ring.max_x, p.x);
                ring.max_y = std::max(ring.max_y, p.y);
                map.points_.push_back(p);
            }
            map.rings_.push_back(ring);
        }
        map.regions_.push_back(std::move(region));
    }
    if (map.regions_.empty()) throw std::runtime_error("no regions in " + file.string());
    map.Index();
    return map;
}

// Enters a region in every cell its rings' boxes touch, not just those the outline crosses, so a
// cell may list regions that Find then rules out. With the margin of 51 units, a ring starting at
// x = 10020 also reaches column 189, since 9969 lies there.
void RegionMap::Index() {
    cells_.assign(static_cast<std::size_t>(kColumns) * kRows, {});
    for (std::uint32_t id = 0; id < regions_.size(); ++id) {
        const Region& region = regions_[id];
        for (std::uint32_t r = region.first_ring; r < region.first_ring + region.ring_count; ++r) {
            const Ring& ring = rings_[r];
            // Widened by the snap distance, so a near miss finds the region from a next cell.
            int snap = static_cast<int>(kSnapUnits) + 1;
            for (int row = RowOf(ring.min_y - snap); row <= RowOf(ring.max_y + snap); ++row) {
                for (int column = ColumnOf(ring.min_x - snap);
                     column <= ColumnOf(ring.max_x + snap); ++column) {
                    auto& cell = cells_[static_cast<std::size_t>(row) * kColumns + column];
                    // Ids rise and a region's rings are handled together, so a repeat can only be
                    // the last entry.
                    if (cell.empty() || cell.back() != id) cell.push_back(id);
                }
            }
        }
    }
}

const std::vector<std::uint32_t>& RegionMap::Cell(int column, int row) const {
    return cells_[static_cast<std::size_t>(row) * kColumns + column];
}

bool RegionMap::Contains(const Region& region, Point p) const {
    // Even-odd over every ring: holes and separate parts need no special case.
    bool inside = false;
    for (std::uint32_t r = region.first_ring; r < region.first_ring + region.ring_count; ++r) {
        const Ring& ring = rings_[r];
        // A point outside the box would meet an even number of crossings, so skipping the ring
        // leaves the result unchanged.
        if (p.x < ring.min_x || p.x > ring.max_x || p.y < ring.min_y || p.y > ring.max_y) continue;
        const Point* pts = &points_[ring.first];
        for (std::uint32_t i = 0, j = ring.count - 1; i < ring.count; j = i++) {
            // Testing both ends with the same strict comparison counts a vertex shared by a rising
            // pair of edges once: at p.y = 5, the edge 0 to 5 is skipped and 5 to 10 counts.
            // Horizontal edges are skipped too, so the division below cannot be by zero.
            if ((pts[i].y > p.y) != (pts[j].y > p.y)) {
                // The cast comes before the product, which could overflow 32 bits for long edges.
                double crossing = pts[j].x + static_cast<double>(pts[i].x - pts[j].x) *
                                                 (p.y - pts[j].y) / (pts[i].y - pts[j].y);
                if (p.x < crossing) inside = !inside;
            }
        }
    }
    return inside;
}

// Exact only within the snap distance: rings farther off are skipped, and infinity is returned if
// none is left.
double RegionMap::DistanceSquared(const Region& region, Point p) const {
    double best = std::numeric_limits<double>::infinity();
    for (std::uint32_t r = region.first_ring; r < region.first_ring + region.ring_count; ++r) {
        const Ring& ring = rings_[r];
        if (p.x < ring.min_x - kSnapUnits || p.x > ring.max_x + kSnapUnits ||
            p.y < ring.min_y - kSnapUnits || p.y > ring.max_y + kSnapUnits) {
            continue;
        }
        const Point* pts = &points_[ring.first];
        for (std::uint32_t i = 0, j = ring.count - 1; i < ring.count; j = i++) {
            best = std::min(
                best, SegmentDistanceSquared(p.x, p.y, pts[j].x, pts[j].y, pts[i].x, pts[i].y));
        }
    }
    return best;
}

std::optional<RegionHit> RegionMap::Find(double latitude, double longitude) const {
    // The finite test is needed for NaN, which passes both range comparisons.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
        std::abs(longitude) > 180) {
        return std::nullopt;
    }
    // The arguments are latitude first, but x is longitude. Latitude 48.8566 becomes y = 48857.
    Point p{static_cast<std::int32_t>(std::lround(longitude * kScale)),
            static_cast<std::int32_t>(std::lround(latitude * kScale))};
    const auto& candidates = Cell(ColumnOf(p.x), RowOf(p.y));
    // Containment is tried on all candidates before any distance, so a point just inside a border
    // is not given to the neighbour. If outlines overlap, the one earlier in the file wins.
    for (std::uint32_t id : candidates) {
        if (Contains(regions_[id], p))
            return RegionHit{regions_[id].country_code, regions_[id].region_code};
    }
    const Region* nearest = nullptr;
    // Starts at the limit, 50 squared = 2500, so a region farther off is not picked. A point
    // exactly 50 units away still counts, and on a tie the later region wins.
    double best = kSnapUnits * kSnapUnits;
    for (std::uint32_t id : candidates) {
        double distance = DistanceSquared(regions_[id], p);
        if (distance <= best) {
            best = distance;
            nearest = &regions_[id];
        }
    }
    if (!nearest) return std::nullopt;
    return RegionHit{nearest->country_code, nearest->region_code};
}

}  // namespace Velmora::Server
