/*
 * Builds and drives a tile that shows one cosmetic, using four stacked image layers, a tap cover
 * and a buy button. Create makes the objects and binds the layers; DisplayCosmetic then resets the
 * tile and fills the layer or layers of the cosmetic's type, so one tile can be reused for another
 * cosmetic. Both buttons end in Pressed, which hands the current cosmetic to the callback. Whether
 * they react depends on the account being registered and, for the tile, on hidden_.
 */
#include "client/meta/cosmetics/cosmetic_button_ui.hpp"

#include <set>

#include "client/backend/account/account_manager.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/shared/avatar_preview.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// Content drift is reported once per id, not once per row drawn.
bool FirstReportOf(int cosmeticID) {
    // Shared by all tiles and never emptied. For id 7 the first insert succeeds and gives true; a
    // second finds it present and gives false.
    static std::set<int> reported;
    return reported.insert(cosmeticID).second;
}

bool IsRegistered() {
    const AccountManager& accounts = AccountManager::Instance();
    // No account at all counts as not registered, the same as a guest.
    return accounts.CurrentAccount && !accounts.IsGuest();
}

}  // namespace

GameObject& CosmeticButtonUI::CreateObject(GameObject& parent) {
    return Create(parent).GetGameObject();
}

CosmeticButtonUI& CosmeticButtonUI::Create(GameObject& parent) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("Cosmetic", parent);
    auto& ui = root.AddComponent<CosmeticButtonUI>();
    // The picture above, the buy button (when for sale) under it.
    constexpr Vector2 kPictureMin{0.0f, 0.24f};
    // Created from back to front, in the same order as layers_.
    ui._background = &UiFactory::CreatePanel("Background", root, theme.raised, 16);
    ui._borderBack = &UiFactory::CreatePanel("BorderBack", root, {0, 0, 0, 0}, 16);
    ui._avatar = &UiFactory::CreatePanel("Avatar", root, {0.66f, 0.69f, 0.84f, 1}, 30);
    ui._borderFront = &UiFactory::CreatePanel("BorderFront", root, {0, 0, 0, 0}, 16);
    for (Image* layer : {ui._background, ui._borderBack, ui._avatar, ui._borderFront})
        UiFactory::Span(layer->GetGameObject(), kPictureMin, {1, 1});
    // Overrides the full span the loop just gave the avatar. The picture area runs from 0.24 to 1
    // in height, so 0.31 to 0.93 leaves 0.07 free above and below, with 0.1 at each side, for the
    // border to show around it.
    UiFactory::Span(ui._avatar->GetGameObject(), {0.1f, 0.31f}, {0.9f, 0.93f});
    // The background is left active as the tile's base look; these three start out hidden.
    for (Image* layer : {ui._borderBack, ui._avatar, ui._borderFront})
        layer->GetGameObject().SetActive(false);
    // A clear cover catches the tile's taps, so pressing never recolours the pictures.
    Image& cover = UiFactory::CreateImage("Tile", root, {1, 1, 1, 0});
    UiFactory::Span(cover.GetGameObject(), kPictureMin, {1, 1});
    ui._tileButton = &cover.GetGameObject().AddComponent<Button>();
    ui._buyButton = &UiFactory::CreateButton("Buy", root, "", theme.primary);
    // Ends at 0.2, which leaves a gap of 0.04 under the picture area.
    UiFactory::Span(ui._buyButton->GetGameObject(), {0.05f, 0.0f}, {0.95f, 0.2f});
    ui._priceText =
        &UiFactory::CreateText("Price", ui._buyButton->GetGameObject(), "", 28, theme.text);
    UiFactory::Span(ui._priceText->GetGameObject(), {0, 0}, {1, 1});
    ui._buyButton->GetGameObject().SetActive(false);
    // The capture refers to the component itself, not to the local name, so it stays valid after
    // Create returns. The component sits on root, the parent of both buttons.
    ui._tileButton->OnClick().AddListener([&ui] { ui.Pressed(); });
    ui._buyButton->OnClick().AddListener([&ui] { ui.Pressed(); });
    // Must follow the creation of the images, whose pointers it hands to the layers.
    ui.BindLayers();
    return ui;
}

void CosmeticButtonUI::BindLayers() {
    // This order fixes the literal indices used in DisplayCosmetic, Hide and LayerPath: 0
    // background, 1 border back, 2 avatar, 3 border front. All four are filled together, so the
    // other methods test layers_[0] alone to learn whether the layers are bound.
    Image* images[] = {_background, _borderBack, _avatar, _borderFront};
    for (int i = 0; i < 4; ++i) layers_[i].emplace(*this, images[i], kWrongPath);
}

::Velmora::Ref<Cosmetic> CosmeticButtonUI::FindCosmetic(int cosmeticID) {
    SessionManager* session = SessionManager::Instance();
    // No session, no catalogue yet and an unknown id all give null, so callers cannot tell them
    // apart.
    if (!session || !session->Cosmetics()) return nullptr;
    for (const auto& cosmetic : *session->Cosmetics()) {
        if (cosmetic && cosmetic->cosmetic_id == cosmeticID) return cosmetic;
    }
    return nullptr;
}

void CosmeticButtonUI::Initialize() {
    const bool registered = IsRegistered();
    if (_buyButton) _buyButton->SetInteractable(registered);
    if (_tileButton) _tileButton->SetInteractable(registered && !hidden_);
    if (_priceText) {
        // Only the alpha is replaced, so the label keeps whatever colour it was given.
        Color colour = _priceText->GetColor();
        colour.a = registered ? 1.0f : kGuestPriceOpacity;
        _priceText->SetColor(colour);
    }
}

void CosmeticButtonUI::DisplayCosmetic(int cosmeticID, bool buyable) {
    ::Velmora::Ref<Cosmetic> cosmetic = FindCosmetic(cosmeticID);
    if (!cosmetic) {
        GetGameObject().SetActive(false);
        if (FirstReportOf(cosmeticID))
            Log::Warning("Cosmetic " + std::to_string(cosmeticID) + " is not in the catalogue");
        return;
    }
    // Undoes the hiding above when a tile that once had a missing id is given a known one.
    GetGameObject().SetActive(true);
    DisplayCosmetic(cosmetic, buyable);
}

// A background tile keeps its base look under other types; the other layers go.
void CosmeticButtonUI::ClearDisplay() {
    if (!layers_[0]) return;
    layers_[0]->Clear();
    for (int i = 1; i < 4; ++i) layers_[i]->Show("");
}

void CosmeticButtonUI::DisplayCosmetic(const ::Velmora::Ref<Cosmetic>& cosmetic, bool buyable) {
    // A null cosmetic changes nothing: the tile keeps what it showed before.
    if (!cosmetic || !layers_[0]) return;
    cosmetic_ = cosmetic;
    GetGameObject().SetName("Cosmetic" + std::to_string(cosmetic->cosmetic_id));
    Initialize();
    // Wipes the layers of the previous type first; without it, a tile going from a border to an
    // avatar would keep both border halves.
    ClearDisplay();
    const std::string key = cosmetic->image_path.value_or("");
    switch (cosmetic->GetCosmeticType()) {
        case CosmeticType::Background:
            layers_[0]->Show(key);
            break;
        case CosmeticType::Avatar:
            layers_[2]->Show(key);
            break;
        case CosmeticType::Border:
            // An empty key is passed on unchanged, so no suffixed key is made for a border without
            // a picture.
            layers_[1]->Show(key.empty() ? key : AvatarPreview::BorderLayerKey(key, "_Back"));
            layers_[3]->Show(key.empty() ? key : AvatarPreview::BorderLayerKey(key, "_Front"));
            break;
        default:
            break;
    }
    // Set both ways, so a reused tile loses its buy button when the new cosmetic is not for sale.
    // The price label is the button's child and disappears with it.
    if (_buyButton) _buyButton->GetGameObject().SetActive(buyable);
    if (buyable && _priceText)
        _priceText->SetText(GlobalVariables::NumberText(cosmetic->price) + "<sprite=5>");
}

void CosmeticButtonUI::SetupCallback(Callback callback) {
    callback_ = std::move(callback);
}

void CosmeticButtonUI::Pressed() {
    if (callback_ && cosmetic_) callback_(cosmetic_);
}

void CosmeticButtonUI::Hide(bool hidden) {
    hidden_ = hidden;
    const Color tint = hidden ? Color::Black() : Color::White();
    // The tint goes to the layers of the current cosmetic's type, so a cosmetic has to be
    // displayed before Hide can colour it.
    if (cosmetic_ && layers_[0]) {
        switch (cosmetic_->GetCosmeticType()) {
            case CosmeticType::Background:
                layers_[0]->SetTint(tint);
                break;
            case CosmeticType::Avatar:
                layers_[2]->SetTint(tint);
                break;
            case CosmeticType::Border:
                layers_[1]->SetTint(tint);
                layers_[3]->SetTint(tint);
                break;
            default:
                break;
        }
    }
    // Showing a tile again does not enable it for a guest: Hide(false) still needs a registered
    // account.
    if (_tileButton) _tileButton->SetInteractable(!hidden && IsRegistered());
    if (_buyButton) _buyButton->SetInteractable(!hidden && IsRegistered());
}

const std::string& CosmeticButtonUI::LayerPath(CosmeticType type, bool front) const {
    // A reference is returned, so the empty result has to be an object that outlives the call.
    static const std::string none;
    if (!layers_[0]) return none;
    switch (type) {
        case CosmeticType::Background:
            return layers_[0]->Requested();
        case CosmeticType::Avatar:
            return layers_[2]->Requested();
        case CosmeticType::Border:
            // front matters for borders alone; the other types have a single layer.
            return front ? layers_[3]->Requested() : layers_[1]->Requested();
        default:
            return none;
    }
}

}  // namespace Velmora
