/*
 * Checks how ProductCardLook::Of turns a shop product, its position and the number of icons into
 * what a card displays. One table covers the flags, price and bonus, the other the choice of icon;
 * no UI objects are needed.
 */
#include "client/meta/shop/product_card_look.hpp"

#include <gtest/gtest.h>

#include "client/backend/records/records.hpp"

namespace Velmora {
namespace {

VelmoraProduct Product(float price, float bonus, bool best, bool popular, bool first) {
    VelmoraProduct product;
    product.price = price;
    product.bonus_amount = bonus;
    product.is_best_value = best;
    product.is_most_popular = popular;
    product.is_first_purchase_only = first;
    return product;
}

TEST(ProductCardLookTest, BackgroundsBadgesBannerAndBonus) {
    // Popular outranks best value for the card background (2 over 1), while the bonus background
    // follows best value alone, so a product with both flags gets 2 and 1. Prices keep two
    // decimals, but a bonus drops trailing zeros: 4 becomes +$4 and 1.5 becomes +$1.5. Only a
    // bonus above zero is shown.
    struct Row {
        const char* label;
        VelmoraProduct product;
        int background, bonusBackground;
        bool best, popular, banner, bonusShown;
        const char* price;
        const char* bonus;
    } rows[] = {
        {"plain", Product(4.99f, 0, false, false, false), 0, 0, false, false, false, false, "$4.99",
         ""},
        {"best value", Product(19.99f, 4, true, false, false), 1, 1, true, false, false, true,
         "$19.99", "+$4"},
        {"most popular", Product(9.99f, 1.5f, false, true, false), 2, 0, false, true, false, true,
         "$9.99", "+$1.5"},
        {"both: popular background, best bonus background, both badges",
         Product(49.99f, 12, true, true, false), 2, 1, true, true, false, true, "$49.99", "+$12"},
        {"first purchase only", Product(1.99f, 0, false, false, true), 0, 0, false, false, true,
         false, "$1.99", ""},
        {"negative bonus hidden", Product(2.99f, -1, false, false, false), 0, 0, false, false,
         false, false, "$2.99", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const ProductCardLook look = ProductCardLook::Of(r.product, 0, 6);
        EXPECT_EQ(look.background, r.background);
        EXPECT_EQ(look.bonusBackground, r.bonusBackground);
        EXPECT_EQ(look.bestValueBadge, r.best);
        EXPECT_EQ(look.mostPopularBadge, r.popular);
        EXPECT_EQ(look.firstPurchaseBanner, r.banner);
        EXPECT_EQ(look.bonusShown, r.bonusShown);
        EXPECT_EQ(look.price, r.price);
        EXPECT_EQ(look.bonus, r.bonus);
    }
}

TEST(ProductCardLookTest, IconsByPositionClampedToTheLast) {
    const VelmoraProduct product = Product(1, 0, false, false, false);
    struct Row {
        // With six icons the last index is 5, so positions 6 and 100 both give 5. With no icons
        // the result must be 0: computing the last index as 0 - 1 in std::size_t would wrap to a
        // huge number.
        std::size_t index, icons, expected;
    } rows[] = {{0, 6, 0}, {1, 6, 1}, {2, 6, 2}, {5, 6, 5}, {6, 6, 5}, {100, 6, 5}, {3, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "index " << r.index << " of " << r.icons);
        EXPECT_EQ(ProductCardLook::Of(product, r.index, r.icons).icon, r.expected);
    }
}

}  // namespace
}  // namespace Velmora
