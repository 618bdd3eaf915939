#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

class Text;

// Types a text into the Text on its object, a number of characters per second (real time
// unless told otherwise). A sprite counts as one character.
class Typewriter : public Component {
  public:
    // Starts typing text from its first character.
    void Show(std::string text);
    bool IsTyping() const { return typing_; }
    // Shows the whole text at once (a tap during typing).
    void Skip();
    // Ends once the text is fully shown (at once when it already is), or when this component
    // is destroyed.
    Task<> Shown();
    // Called each time a text becomes fully shown.
    void SetOnShown(std::function<void()> callback) { onShown_ = std::move(callback); }

    float CharactersPerSecond() const { return speed_; }
    void SetCharactersPerSecond(float speed) { speed_ = speed; }
    void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }

    void Update() override;

  private:
    Text* Target() const;
    void Finish();
    bool typing_ = false;
    float speed_ = 40.0f;
    bool unscaled_ = true;
    double progress_ = 0.0;
    std::function<void()> onShown_;
};

}  // namespace Velmora::Engine
