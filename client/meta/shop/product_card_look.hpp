#pragma once

#include <cstddef>
#include <string>

namespace Velmora {

struct VelmoraProduct;

// What one shop card shows for a product at a position, before anything is drawn.
struct ProductCardLook {
    int background = 0;       // 0 plain, 1 best value, 2 most popular
    int bonusBackground = 0;  // 1 for best value
    bool bestValueBadge = false;
    bool mostPopularBadge = false;
    bool firstPurchaseBanner = false;
    std::size_t icon = 0;
    std::string price;
    bool bonusShown = false;
    std::string bonus;

    // The icon by position; an index past the icons takes the last one.
    static ProductCardLook Of(const VelmoraProduct& product, std::size_t index,
                              std::size_t iconCount);
};

}  // namespace Velmora
