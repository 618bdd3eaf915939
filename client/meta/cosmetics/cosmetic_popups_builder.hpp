#pragma once

namespace Velmora {

class CosmeticConfirmationPopup;
class CustomizationPopup;
namespace Engine {
class GameObject;
}

struct CosmeticPopups {
    CosmeticConfirmationPopup* confirmation = nullptr;
    CustomizationPopup* customization = nullptr;
};

// "CosmeticConfirmationPopup" and "CustomizationPopup" under the popup canvas.
CosmeticPopups BuildCosmeticPopups(Engine::GameObject& popupCanvas);

}  // namespace Velmora
