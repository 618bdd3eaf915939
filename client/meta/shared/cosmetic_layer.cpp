/*
 * Loads a picture by key and puts it on one image. Show notes the key in requested_ and starts
 * Load, which compares its own key with requested_ once the picture arrives and sets shown_ only
 * when it is displayed.
 */
#include "client/meta/shared/cosmetic_layer.hpp"

#include "engine/assets/asset_store.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image.hpp"

namespace Velmora {

CosmeticLayer::CosmeticLayer(Engine::Component& owner, Engine::Image* image,
                             std::string invalidKeyText)
    : owner_(&owner),
      image_(image),
      invalidKeyText_(std::move(invalidKeyText)),
      placeholder_(image ? image->GetColor() : Engine::Color::Clear()) {}

void CosmeticLayer::Show(const std::string& key) {
    requested_ = key;
    if (!image_) return;
    if (key.empty()) {
        // Empties requested_ too, so a load still under way no longer matches and can't switch the
        // hidden image back on.
        Clear();
        image_->GetGameObject().SetActive(false);
        return;
    }
    owner_->StartCoroutine(Load(key));
}

void CosmeticLayer::SetTint(Engine::Color tint) {
    tint_ = tint;
    // Without a picture the placeholder colour stays; Load applies the stored tint on arrival.
    if (image_ && !shown_.empty()) image_->SetColor(tint_);
}

void CosmeticLayer::Clear() {
    requested_.clear();
    shown_.clear();
    if (!image_) return;
    image_->ClearSprite();
    image_->SetColor(placeholder_);
}

Engine::Task<> CosmeticLayer::Load(std::string key) {
    auto load = Engine::AssetStore::Current().LoadAsync(key);
    Engine::AssetStore::Picture picture = co_await load;
    if (key != requested_) co_return;
    if (!picture.Found()) {
        Engine::Log::Error("<color=red>" + invalidKeyText_ + key + "</color>");
        if (shown_.empty()) image_->GetGameObject().SetActive(true);
        co_return;
    }
    shown_ = key;
    image_->SetSprite(picture.sprite);
    image_->SetColor(tint_);
    image_->GetGameObject().SetActive(true);
}

}  // namespace Velmora
