/*
 * Draws a look by sending each cosmetic to the image layers of its type. Create makes the images
 * back to front and BindLayers wraps them; DisplayCosmetic then picks the layers and records the
 * key in paths_ and the cosmetic in shown_. Until the layers are bound, DisplayCosmetic does
 * nothing.
 */
#include "client/meta/shared/avatar_preview.hpp"

#include "client/core/events/game_event_subscription.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// Indexes paths_ and shown_, not layers_: the border is slot 2 but fills layers 1 and 3.
enum Slot { kBackground = 0, kAvatar = 1, kBorder = 2 };

std::optional<Slot> SlotOf(CosmeticType type) {
    switch (type) {
        case CosmeticType::Background:
            return kBackground;
        case CosmeticType::Avatar:
            return kAvatar;
        case CosmeticType::Border:
            return kBorder;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string AvatarPreview::BorderLayerKey(const std::string& key, const char* suffix) {
    // The size is unsigned, so size() - 4 would wrap on a shorter key and substr would throw.
    // "abc" becomes "abc_Back" instead.
    if (key.size() < 4) return key + suffix;
    return key.substr(0, key.size() - 4) + suffix + key.substr(key.size() - 4);
}

AvatarPreview& AvatarPreview::Create(GameObject& parent, bool followsEquipped) {
    GameObject& root = UiFactory::CreateRect("AvatarPreview", parent);
    auto& preview = root.AddComponent<AvatarPreview>();
    // Placeholders until a picture arrives, or when it cannot.
    preview._background = &UiFactory::CreatePanel("Background", root, {0.3f, 0.33f, 0.5f, 1}, 20);
    preview._borderBack = &UiFactory::CreatePanel("BorderBack", root, {0, 0, 0, 0}, 20);
    preview._avatar = &UiFactory::CreatePanel("Avatar", root, {0.66f, 0.69f, 0.84f, 1}, 40);
    preview._avatar->GetGameObject().GetComponent<RectTransform>()->SetStretch({12, 12}, {12, 12});
    preview._borderFront = &UiFactory::CreatePanel("BorderFront", root, {0, 0, 0, 0}, 20);
    preview._shouldUpdateImmediately = followsEquipped;
    preview.BindLayers();
    // Drawn here by hand, because the flag was still false and the layers unbound when the
    // component was added.
    if (followsEquipped) preview.UpdateAvatarPreview();
    return preview;
}

void AvatarPreview::Awake() {
    SubscribeWhileEnabled<GameEvent::OnUpdateAvatar>(this, &AvatarPreview::OnUpdateAvatar);
}

void AvatarPreview::OnEnable() {
    if (_shouldUpdateImmediately && layers_[0]) UpdateAvatarPreview();
}

void AvatarPreview::OnUpdateAvatar() {
    if (_shouldUpdateImmediately) UpdateAvatarPreview();
}

void AvatarPreview::BindLayers() {
    Image* images[] = {_background, _borderBack, _avatar, _borderFront};
    // A layer takes its image's present colour as the placeholder, so this has to follow the
    // panels' creation with their colours.
    for (int i = 0; i < 4; ++i) layers_[i].emplace(*this, images[i], kWrongPath);
}

void AvatarPreview::DisplayCosmetic(const ::Velmora::Ref<Cosmetic>& cosmetic) {
    if (!cosmetic || !cosmetic->image_path || !layers_[0]) return;
    const auto slot = SlotOf(cosmetic->GetCosmeticType());
    if (!slot) return;
    const std::string& key = *cosmetic->image_path;
    paths_[*slot] = key;
    // An empty key hides the type, so its cosmetic also drops out of GetDisplayedCosmetics.
    shown_[*slot] = key.empty() ? nullptr : cosmetic;
    switch (*slot) {
        case kBackground:
            layers_[0]->Show(key);
            break;
        case kAvatar:
            layers_[2]->Show(key);
            break;
        case kBorder:
            // The empty key is passed on as it is; BorderLayerKey would turn it into "_Back",
            // which the layer would try to load instead of hiding.
            layers_[1]->Show(key.empty() ? key : BorderLayerKey(key, "_Back"));
            layers_[3]->Show(key.empty() ? key : BorderLayerKey(key, "_Front"));
            break;
    }
}

void AvatarPreview::DisplayCosmetics(const Array<Cosmetic>& cosmetics) {
    DisplayCosmetics(cosmetics ? *cosmetics : RefList<Cosmetic>{});
}

void AvatarPreview::DisplayCosmetics(const RefList<Cosmetic>& cosmetics) {
    // Defaults go first, so a type absent from the list keeps its default. Where the list has the
    // type too, the later Show replaces the requested key and the default's late picture is
    // dropped.
    for (const auto& cosmetic : GlobalVariables::DefaultCosmetics()) DisplayCosmetic(cosmetic);
    for (const auto& cosmetic : cosmetics) DisplayCosmetic(cosmetic);
}

void AvatarPreview::UpdateAvatarPreview() {
    SessionManager* session = SessionManager::Instance();
    DisplayCosmetics(session ? session->EquippedCosmetics() : RefList<Cosmetic>{});
}

RefList<Cosmetic> AvatarPreview::GetDisplayedCosmetics() const {
    RefList<Cosmetic> shown;
    for (const auto& cosmetic : shown_)
        if (cosmetic) shown.push_back(cosmetic);
    return shown;
}

}  // namespace Velmora
