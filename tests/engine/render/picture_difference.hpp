#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace Velmora::Engine {

// How far two pictures of the same size (RGBA rows) are apart: how many pixels differ by more
// than a tolerance in some channel, and the largest difference of any channel.
struct PictureDifference {
    std::size_t pixels = 0;
    std::size_t differing = 0;
    int largest = 0;

    double DifferingShare() const {
        return pixels ? static_cast<double>(differing) / static_cast<double>(pixels) : 1.0;
    }

    static PictureDifference Of(const std::vector<std::uint8_t>& a,
                                const std::vector<std::uint8_t>& b, int tolerance) {
        PictureDifference d;
        if (a.size() != b.size() || a.empty()) {
            d.differing = std::max(a.size(), b.size()) / 4 + 1;
            d.largest = 255;
            return d;
        }
        d.pixels = a.size() / 4;
        for (std::size_t i = 0; i < a.size(); i += 4) {
            int worst = 0;
            for (std::size_t k = 0; k < 4; ++k)
                worst = std::max(worst, std::abs(a[i + k] - b[i + k]));
            d.largest = std::max(d.largest, worst);
            if (worst > tolerance) ++d.differing;
        }
        return d;
    }
};

inline std::ostream& operator<<(std::ostream& out, const PictureDifference& d) {
    return out << d.differing << " of " << d.pixels << " pixels differ (largest " << d.largest
               << ")";
}

}  // namespace Velmora::Engine
