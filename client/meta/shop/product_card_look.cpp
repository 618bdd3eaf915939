/*
 * Turns a product's flags, position and amounts into the values a card needs, without touching any
 * UI object.
 */
#include "client/meta/shop/product_card_look.hpp"

#include <algorithm>

#include "client/backend/records/records.hpp"
#include "client/core/session/global_variables.hpp"

namespace Velmora {

ProductCardLook ProductCardLook::Of(const VelmoraProduct& product, std::size_t index,
                                    std::size_t iconCount) {
    ProductCardLook look;
    if (product.is_best_value) {
        look.background = 1;
        look.bonusBackground = 1;
        look.bestValueBadge = true;
    }
    look.firstPurchaseBanner = product.is_first_purchase_only;
    // Tested after best value, so it wins the background: with both flags set, background is 2
    // while bonusBackground stays 1 and both badges show.
    if (product.is_most_popular) {
        look.background = 2;
        look.mostPopularBadge = true;
    }
    // With 6 icons, index 7 takes icon 5. Zero is handled apart because iconCount - 1 would wrap.
    look.icon = iconCount == 0 ? 0 : std::min(index, iconCount - 1);
    look.price = GlobalVariables::GetRegionalPrice(product.price);
    look.bonusShown = product.bonus_amount > 0;
    if (look.bonusShown) look.bonus = "+" + GlobalVariables::GetRegionalPrice(product.bonus_amount);
    return look;
}

}  // namespace Velmora
