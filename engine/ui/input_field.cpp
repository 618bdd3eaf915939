/*
 * Edits one string from the frame's text events while the field is focused and mirrors it into a
 * label. Update passes typed text and backspaces through SetText, which notifies only on a real
 * change. ActivateInputField and DeactivateInputField switch the shared text input on and off
 * together with the focus, so focus should change only through them. LateUpdate rewrites the label
 * so that the caret can blink.
 */
#include "engine/ui/input_field.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/text_input.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Engine {
namespace {

int CountCodepoints(const std::string& text) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Typed text is shown as written, never read as markup.
std::string EscapeTags(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') {
            out += "<\xE2\x80\x8B";  // a zero-width space stops "<b>" from becoming a tag
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void InputField::SetText(const std::string& text) {
    if (text == text_) return;
    SetTextWithoutNotify(text);
    onValueChanged_.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = text;
    ForceLabelUpdate();
}

void InputField::ActivateInputField() {
    if (focused_ || readOnly_ || !IsInteractable()) return;
    focused_ = true;
    // Shields the new focus from a press in the same frame, which Update would otherwise take as a
    // press elsewhere.
    focusedThisFrame_ = true;
    caretTime_ = 0.0f;
    TextInput::Main().SetWanted(true);
    onSelect_.Invoke(text_);
    ForceLabelUpdate();
}

void InputField::DeactivateInputField() {
    // Several paths lead here, including OnDisable; this check raises the end events once per
    // focus. The flag is cleared before the listeners run, so a listener calling this again
    // returns at once.
    if (!focused_) return;
    focused_ = false;
    TextInput::Main().SetWanted(false);
    ForceLabelUpdate();
    onEndEdit_.Invoke(text_);
    onDeselect_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Insert(const std::string& typed) {
    // Working on a copy lets a long paste raise a single change event.
    std::string next = text_;
    for (std::size_t i = 0; i < typed.size();) {
        // The lead byte tells the length of the character, so characters are copied whole: 0xC3
        // starts a two-byte one.
        std::size_t length = 1;
        unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        if (c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        // Tested before each character, so a paste is cut short, not refused: with limit 5, "abc"
        // plus "defg" gives "abcde". A limit of 0 means none.
        if (limit_ > 0 && CountCodepoints(next) >= limit_) break;
        next += typed.substr(i, length);
        i += length;
    }
    SetText(next);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back to the lead byte so that a whole character goes: for bytes 61 C3 A9, end moves
    // from 2 to 1 and "a" remains.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    SetText(text_.substr(0, end));
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable() || readOnly_) {
        DeactivateInputField();
        return;
    }
    // A press that did not land on this field ends the edit.
    const InputSystem& input = InputSystem::Main();
    if (input.PointerPressedThisFrame() && !focusedThisFrame_) {
        GameObject* pressed = UiSystem::Main().Events().Pointer().pointerPress;
        // A press on empty space leaves pointerPress null, which also differs from this object and
        // ends the edit.
        if (pressed != &GetGameObject()) {
            DeactivateInputField();
            return;
        }
    }
    focusedThisFrame_ = false;
    for (const TextEvent& event : TextInput::Main().FrameEvents()) {
        // A submit or a change listener may end the focus midway; the rest of the frame's events
        // are then dropped.
        if (!focused_) break;
        switch (event.kind) {
            case TextEvent::Kind::Insert:
                Insert(event.text);
                break;
            case TextEvent::Kind::Backspace:
                Backspace();
                break;
            case TextEvent::Kind::Submit:
                DeactivateInputField();
                break;
        }
    }
    caretTime_ += Time::UnscaledDeltaTime();
}

std::string InputField::DisplayText() const {
    std::string shown;
    if (password_) {
        // One bullet per character, not per byte.
        for (int i = CountCodepoints(text_); i > 0; --i) shown += "\xE2\x80\xA2";
    } else {
        // Only the shown copy is escaped; text_ keeps what was typed.
        shown = EscapeTags(text_);
    }
    // Doubling the time gives half-second steps: 0.3 becomes 0, caret on; 0.7 becomes 1, caret
    // off.
    bool caretOn = focused_ && static_cast<int>(caretTime_ * 2.0f) % 2 == 0;
    if (caretOn) shown += "|";
    return shown;
}

void InputField::ForceLabelUpdate() {
    if (textComponent_) textComponent_->SetText(DisplayText());
    if (placeholder_) placeholder_->SetEnabled(text_.empty() && !focused_);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // The caret depends on time, so the label needs rewriting even when the text has not changed.
    ForceLabelUpdate();
}

}  // namespace Velmora::Engine
