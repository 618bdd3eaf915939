#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/text_input.hpp"
#include "engine/input/text_input_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_edit_buffer.hpp"

namespace Velmora::Engine {

class Text;

// A one-line text entry. A press focuses it (when interactable and not read-only) and puts the
// caret at the nearest character; a drag selects, a double press selects all; a press anywhere
// else ends the edit. While focused it takes the frame's text events (typing, editing keys,
// clipboard, input-method composition) and shows a blinking caret; the platform's text input
// runs exactly while a field is focused. The password mode draws one dot per character and
// never copies.
class InputField : public Selectable,
                   public PointerClickHandler,
                   public BeginDragHandler,
                   public DragHandler {
  public:
    static constexpr int kDefaultCharacterLimit = 256;
    static constexpr int kPinLength = 6;

    InputField() { buffer_.SetLimit(kDefaultCharacterLimit); }
    ~InputField() override;

    const std::string& GetText() const { return buffer_.Text(); }
    // Notifies OnValueChanged when the text changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    void SetTextComponent(Text* text) { textComponent_ = text; }
    void SetPlaceholder(Text* placeholder) { placeholder_ = placeholder; }
    bool PasswordMask() const { return password_; }
    void SetPasswordMask(bool on);
    // 0: no limit (in characters).
    void SetCharacterLimit(int limit) { buffer_.SetLimit(limit); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Password masks the text; Pin takes at most six ASCII digits.
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);

    // The caret and the selection, by code point.
    const TextEditBuffer& Edit() const { return buffer_; }
    // The input method's text not yet committed: drawn, never part of GetText.
    const std::string& CompositionText() const { return composition_; }

    // Tab and Enter move to next, Shift+Tab to previous; Enter on a field with no next
    // clicks the submit button (or ends the edit when there is none).
    void SetNavigation(InputField* previous, InputField* next);
    void SetSubmitButton(Button* button) { submitButton_ = button; }
    // Links the fields in this order, the last one to the button.
    static void LinkInOrder(const std::vector<InputField*>& fields, Button* submit);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Redraws the label from the text now (instead of at the next late update).
    void ForceLabelUpdate();
    // How far the label is moved left so the caret stays in view (canvas units; 0 when the
    // text fits, and whenever the field is not being edited).
    float ScrollOffset() const { return scrollX_; }

    UiAction<const std::string&>& OnValueChanged() { return onValueChanged_; }
    UiAction<const std::string&>& OnEndEdit() { return onEndEdit_; }
    UiAction<const std::string&>& OnSelect() { return onSelect_; }
    UiAction<const std::string&>& OnDeselect() { return onDeselect_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Apply(const TextEvent& event);
    void ApplyKey(TextKey key, unsigned modifiers);
    void Changed(bool changed);
    void MoveFocus(InputField* target);
    void Submit();
    void CopySelection(bool cut);
    int CaretIndexAt(Vector2 screen);
    // What is drawn for a stretch of the text: dots when masked.
    std::string Shown(const std::string& text) const;
    std::string DisplayText() const;
    Rect ScreenRect() const;
    void KeepCaretInView();

    static InputField* focusedField_;

    TextEditBuffer buffer_;
    std::string composition_;
    Text* textComponent_ = nullptr;
    Text* placeholder_ = nullptr;
    bool password_ = false;
    ContentType contentType_ = ContentType::Standard;
    bool readOnly_ = false;
    bool focused_ = false;
    bool focusedThisFrame_ = false;
    float caretTime_ = 0.0f;
    float scrollX_ = 0.0f;
    // The label's own position, before any scrolling.
    std::optional<float> labelX_;
    std::uint64_t movedInFrame_ = ~std::uint64_t{0};
    InputField* previous_ = nullptr;
    InputField* next_ = nullptr;
    Button* submitButton_ = nullptr;
    UiAction<const std::string&> onValueChanged_;
    UiAction<const std::string&> onEndEdit_;
    UiAction<const std::string&> onSelect_;
    UiAction<const std::string&> onDeselect_;
};

}  // namespace Velmora::Engine
