/*
 * Fills one shop card and keeps its glow turning. Setup stores the product, gets the values from
 * ProductCardLook::Of, applies them to the linked parts and connects the buy button to the
 * callback. A part left null is skipped.
 */
#include "client/meta/shop/product_container_ui.hpp"

#include "client/meta/shop/product_card_look.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// An index past the list leaves the image's colour as it is.
void Tint(Image* image, const std::vector<Color>& sprites, std::size_t index) {
    if (image && index < sprites.size()) image->SetColor(sprites[index]);
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void ProductContainerUI::Setup(const VelmoraProduct& product, std::size_t index,
                               BuyCallback onBuy) {
    // Kept as a copy, since the button's listener reads product_ and index_ at the click, long
    // after Setup's arguments are gone.
    product_ = product;
    index_ = index;
    onBuy_ = std::move(onBuy);
    // The icon count comes from the list that look.icon later indexes, so the two can't disagree.
    const ProductCardLook look = ProductCardLook::Of(product, index, _productTypeSprites.size());
    Tint(_background, _backgroundSprites, static_cast<std::size_t>(look.background));
    Tint(_bonusBackground, _bonusBackgroundSprites, static_cast<std::size_t>(look.bonusBackground));
    Tint(_icon, _productTypeSprites, look.icon);
    Show(_bestValueBadge, look.bestValueBadge);
    Show(_mostPopularBadge, look.mostPopularBadge);
    Show(_firstPurchaseBanner, look.firstPurchaseBanner);
    Show(_bonusPanel, look.bonusShown);
    if (_priceText) _priceText->SetText(look.price);
    if (_bonusText) _bonusText->SetText(look.bonus);
    if (_buyButton)
        _buyButton->OnClick().AddListener([this] {
            if (onBuy_) onBuy_(product_, index_);
        });
    Turn();
}

// The glow turns 360 degrees every 8.5 s, for ever; the tween dies with the card.
void ProductContainerUI::Turn() {
    // A turn already running is kept, so there is one tween on the glow at a time.
    if (!_glow || glowTurn_.IsActive()) return;
    Transform* t = &_glow->GetTransform();
    glowTurn_ = Tweens::LocalRotate([t] { return t->LocalRotation(); },
                                    [t](Quaternion q) { t->SetLocalRotation(q); }, {0, 0, 360},
                                    kGlowTurnSeconds, RotationPath::Literal)
                    .SetRelative()
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Incremental)
                    .SetUnscaled()
                    .SetTarget(this);
}

void ProductContainerUI::OnDestroy() {
    // The tween's lambdas hold a raw pointer to the glow's transform, so it must not run on after
    // the card.
    glowTurn_.Kill();
}

}  // namespace Velmora
