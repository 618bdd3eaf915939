#include "client/meta/shared/avatar_preview.hpp"

#include "client/core/session/global_variables.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

std::string PathOf(const RefList<Cosmetic>& cosmetics, CosmeticType type) {
    for (const auto& cosmetic : cosmetics) {
        if (cosmetic && cosmetic->GetCosmeticType() == type && cosmetic->image_path) {
            return *cosmetic->image_path;
        }
    }
    return {};
}

std::string LayerPath(const RefList<Cosmetic>& cosmetics, CosmeticType type) {
    std::string path = PathOf(cosmetics, type);
    return path.empty() ? PathOf(GlobalVariables::DefaultCosmetics(), type) : path;
}

}  // namespace

// Until cosmetic art is loaded by path, each layer shows a colour drawn from its path, so
// different looks are told apart on screen.
Color AvatarPreview::StandInColour(const std::string& path, float alpha) {
    std::size_t hash = std::hash<std::string>{}(path);
    auto channel = [&hash] {
        const float value = 0.35f + static_cast<float>(hash % 56) / 100.0f;
        hash /= 56;
        return value;
    };
    const float r = channel(), g = channel(), b = channel();
    return {r, g, b, alpha};
}

AvatarPreview& AvatarPreview::Create(GameObject& parent) {
    GameObject& root = UiFactory::CreateRect("AvatarPreview", parent);
    auto& preview = root.AddComponent<AvatarPreview>();
    preview._background = &UiFactory::CreatePanel("Background", root, Color::White(), 20);
    preview._avatar = &UiFactory::CreatePanel("Avatar", root, Color::White(), 40);
    preview._avatar->GetGameObject().GetComponent<RectTransform>()->SetStretch({12, 12}, {12, 12});
    preview._border = &UiFactory::CreatePanel("Border", root, {1, 1, 1, 0}, 20);
    return preview;
}

void AvatarPreview::DisplayCosmetics(const Array<Cosmetic>& cosmetics) {
    DisplayCosmetics(cosmetics ? *cosmetics : RefList<Cosmetic>{});
}

void AvatarPreview::DisplayCosmetics(const RefList<Cosmetic>& cosmetics) {
    backgroundPath_ = LayerPath(cosmetics, CosmeticType::Background);
    avatarPath_ = LayerPath(cosmetics, CosmeticType::Avatar);
    borderPath_ = LayerPath(cosmetics, CosmeticType::Border);
    if (_background) _background->SetColor(StandInColour(backgroundPath_, 1.0f));
    if (_avatar) _avatar->SetColor(StandInColour(avatarPath_, 1.0f));
    if (_border) _border->SetOutline(StandInColour(borderPath_, 1.0f), 6.0f);
}

}  // namespace Velmora
