#include "client/meta/cosmetics/cosmetic_button_ui.hpp"

#include <set>

#include "client/core/session/session_manager.hpp"
#include "client/meta/shared/avatar_preview.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// Content drift is reported once per id, not once per row drawn.
bool FirstReportOf(int cosmeticID) {
    static std::set<int> reported;
    return reported.insert(cosmeticID).second;
}

}  // namespace

CosmeticButtonUI& CosmeticButtonUI::Create(GameObject& parent) {
    GameObject& root = UiFactory::CreateRect("Cosmetic", parent);
    auto& ui = root.AddComponent<CosmeticButtonUI>();
    ui._background = &UiFactory::CreatePanel("Background", root, Color::White(), 16);
    ui._borderBack = &UiFactory::CreatePanel("BorderBack", root, Color::White(), 16);
    ui._avatar = &UiFactory::CreatePanel("Avatar", root, Color::White(), 30);
    ui._avatar->GetGameObject().GetComponent<RectTransform>()->SetStretch({10, 10}, {10, 10});
    ui._borderFront = &UiFactory::CreatePanel("BorderFront", root, Color::White(), 16);
    return ui;
}

::Velmora::Ref<Cosmetic> CosmeticButtonUI::FindCosmetic(int cosmeticID) {
    SessionManager* session = SessionManager::Instance();
    if (!session || !session->Cosmetics()) return nullptr;
    for (const auto& cosmetic : *session->Cosmetics()) {
        if (cosmetic && cosmetic->cosmetic_id == cosmeticID) return cosmetic;
    }
    return nullptr;
}

void CosmeticButtonUI::DisplayCosmetic(int cosmeticID, bool /*interactable*/) {
    ::Velmora::Ref<Cosmetic> cosmetic = FindCosmetic(cosmeticID);
    if (!cosmetic) {
        GetGameObject().SetActive(false);
        if (FirstReportOf(cosmeticID))
            Log::Warning("Cosmetic " + std::to_string(cosmeticID) + " is not in the catalogue");
        return;
    }
    GetGameObject().SetActive(true);
    DisplayCosmetic(*cosmetic);
}

void CosmeticButtonUI::DisplayCosmetic(const Cosmetic& cosmetic) {
    const std::string path = cosmetic.image_path.value_or("");
    const CosmeticType type = cosmetic.GetCosmeticType();
    ShowLayer(_background, backgroundPath_, type == CosmeticType::Background ? path : "");
    ShowLayer(_avatar, avatarPath_, type == CosmeticType::Avatar ? path : "");
    const bool border = type == CosmeticType::Border;
    ShowLayer(_borderBack, borderBackPath_, border ? path + "_Back" : "");
    ShowLayer(_borderFront, borderFrontPath_, border ? path + "_Front" : "");
}

void CosmeticButtonUI::ShowLayer(Image* layer, std::string& shownPath, std::string path) {
    shownPath = std::move(path);
    if (!layer) return;
    layer->GetGameObject().SetActive(!shownPath.empty());
    if (!shownPath.empty()) layer->SetColor(AvatarPreview::StandInColour(shownPath, 1.0f));
}

const std::string& CosmeticButtonUI::LayerPath(CosmeticType type, bool front) const {
    switch (type) {
        case CosmeticType::Background:
            return backgroundPath_;
        case CosmeticType::Avatar:
            return avatarPath_;
        case CosmeticType::Border:
            return front ? borderFrontPath_ : borderBackPath_;
        default:
            return avatarPath_;
    }
}

}  // namespace Velmora
