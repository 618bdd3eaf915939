#pragma once

#include <string>

#include "engine/ui/button.hpp"

namespace Velmora::Engine {

class Text;

// A one-line text entry. A click focuses it (when interactable and not read-only); a press
// anywhere else, or Submit, ends the edit. While focused it takes the frame's text events and
// shows a blinking caret. The password mode draws one dot per character.
class InputField : public Selectable, public PointerClickHandler {
  public:
    const std::string& GetText() const { return text_; }
    // Notifies OnValueChanged when the text changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    void SetTextComponent(Text* text) { textComponent_ = text; }
    void SetPlaceholder(Text* placeholder) { placeholder_ = placeholder; }
    bool PasswordMask() const { return password_; }
    void SetPasswordMask(bool on) { password_ = on; }
    // 0: no limit (in characters).
    void SetCharacterLimit(int limit) { limit_ = limit; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Redraws the label from the text now (instead of at the next late update).
    void ForceLabelUpdate();

    UiAction<const std::string&>& OnValueChanged() { return onValueChanged_; }
    UiAction<const std::string&>& OnEndEdit() { return onEndEdit_; }
    UiAction<const std::string&>& OnSelect() { return onSelect_; }
    UiAction<const std::string&>& OnDeselect() { return onDeselect_; }

    void OnPointerClick(PointerEventData& data) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Insert(const std::string& text);
    void Backspace();
    std::string DisplayText() const;

    std::string text_;
    Text* textComponent_ = nullptr;
    Text* placeholder_ = nullptr;
    bool password_ = false;
    int limit_ = 0;
    bool readOnly_ = false;
    bool focused_ = false;
    bool focusedThisFrame_ = false;
    float caretTime_ = 0.0f;
    UiAction<const std::string&> onValueChanged_;
    UiAction<const std::string&> onEndEdit_;
    UiAction<const std::string&> onSelect_;
    UiAction<const std::string&> onDeselect_;
};

}  // namespace Velmora::Engine
