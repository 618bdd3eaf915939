#include "server/domain/region_map.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace Velmora::Server {
namespace {

constexpr int kScale = 1000;  // file units per degree
constexpr int kColumns = 360;
constexpr int kRows = 180;
// How far off a simplified outline a point may stand and still be on land: about 5 km.
constexpr double kSnapUnits = 0.05 * kScale;

int ColumnOf(std::int32_t x) {
    return std::clamp((x + 180 * kScale) / kScale, 0, kColumns - 1);
}
int RowOf(std::int32_t y) {
    return std::clamp((y + 90 * kScale) / kScale, 0, kRows - 1);
}

double SegmentDistanceSquared(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double length = dx * dx + dy * dy;
    double t = length > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0) : 0;
    double cx = ax + t * dx - px, cy = ay + t * dy - py;
    return cx * cx + cy * cy;
}

[[noreturn]] void Malformed(const std::filesystem::path& file, std::size_t line) {
    throw std::runtime_error("malformed region boundaries in " + file.string() + " at line " +
                             std::to_string(line));
}

}  // namespace

RegionMap RegionMap::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the region boundaries " + file.string());
    RegionMap map;
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        std::istringstream header(line);
        std::string tag;
        Region region;
        std::uint32_t rings = 0;
        if (!(header >> tag >> region.country_code >> region.region_code >> rings) || tag != "R" ||
            rings == 0) {
            Malformed(file, number);
        }
        region.first_ring = static_cast<std::uint32_t>(map.rings_.size());
        region.ring_count = rings;
        for (std::uint32_t r = 0; r < rings; ++r) {
            if (!std::getline(in, line)) Malformed(file, number);
            ++number;
            std::istringstream values(line);
            std::uint32_t count = 0;
            if (!(values >> count) || count < 3) Malformed(file, number);
            Ring ring{static_cast<std::uint32_t>(map.points_.size()),
                      count,
                      std::numeric_limits<std::int32_t>::max(),
                      std::numeric_limits<std::int32_t>::max(),
                      std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::min()};
            for (std::uint32_t i = 0; i < count; ++i) {
                Point p{};
                if (!(values >> p.x >> p.y) || std::abs(p.x) > 180 * kScale ||
                    std::abs(p.y) > 90 * kScale) {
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
        if (p.x < ring.min_x || p.x > ring.max_x || p.y < ring.min_y || p.y > ring.max_y) continue;
        const Point* pts = &points_[ring.first];
        for (std::uint32_t i = 0, j = ring.count - 1; i < ring.count; j = i++) {
            if ((pts[i].y > p.y) != (pts[j].y > p.y)) {
                double crossing = pts[j].x + static_cast<double>(pts[i].x - pts[j].x) *
                                                 (p.y - pts[j].y) / (pts[i].y - pts[j].y);
                if (p.x < crossing) inside = !inside;
            }
        }
    }
    return inside;
}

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
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
        std::abs(longitude) > 180) {
        return std::nullopt;
    }
    Point p{static_cast<std::int32_t>(std::lround(longitude * kScale)),
            static_cast<std::int32_t>(std::lround(latitude * kScale))};
    const auto& candidates = Cell(ColumnOf(p.x), RowOf(p.y));
    for (std::uint32_t id : candidates) {
        if (Contains(regions_[id], p))
            return RegionHit{regions_[id].country_code, regions_[id].region_code};
    }
    const Region* nearest = nullptr;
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
