#pragma once

#include <functional>
#include <string>

#include "client/ui/popup.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {

namespace Engine {
class Text;
}

// The information and error popup shared by every screen. The first instance registers itself
// when it wakes and starts hidden; later instances destroy themselves.
class InformationPopup : public Popup {
  public:
    static InformationPopup* Instance() { return instance_.Get(); }

    void SetParts(Engine::Image* background, Engine::Text* title, Engine::Text* description) {
        _background = background;
        _title = title;
        _description = description;
    }

    // Red background, title "Error".
    void DisplayError(const std::string& message);
    // White background, title "Information".
    void DisplayInformation(const std::string& message);
    // Hides every exit button: the player cannot close it.
    void SetPermanent();
    // Runs once when the popup is next hidden, then is forgotten.
    void SetupHideCallback(std::function<void()> callback);

    // The window colours of information and error messages.
    void SetColors(Engine::Color information, Engine::Color error) {
        _informationBackgroundColor = information;
        _errorBackgroundColor = error;
    }
    Engine::Color ErrorBackgroundColor() const { return _errorBackgroundColor; }
    Engine::Color InformationBackgroundColor() const { return _informationBackgroundColor; }

    std::string Title() const;
    std::string Description() const;

    void Awake() override;
    void OnDestroy() override;

  protected:
    void OnHidden() override;
    std::string LogTitle() const override { return Title(); }
    std::string LogText() const override { return Description(); }

  private:
    void Display(Engine::Color color, const std::string& title, const std::string& message);

    static Engine::SceneSingleton<InformationPopup> instance_;
    Engine::Image* _background = nullptr;
    Engine::Text* _title = nullptr;
    Engine::Text* _description = nullptr;
    // The builder gives the theme's colours.
    Engine::Color _informationBackgroundColor = Engine::Color::White();
    Engine::Color _errorBackgroundColor = Engine::Color::White();
    std::function<void()> _callback;
};

}  // namespace Velmora
