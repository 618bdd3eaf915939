/*
 * Turns pointer presses and the frame's text events into edits of one text buffer, and shows that
 * buffer through a separate label component. Pointer handlers and Update change the buffer, caret
 * and composition; LateUpdate then rebuilds the label from them and scrolls it to keep the caret
 * visible. The static focusedField_ is shared by all fields, so that focusing one ends the edit in
 * another. ActivateInputField and DeactivateInputField are the pair that starts and stops the
 * platform's text input, and the other ways into or out of an edit go through them.
 */
#include "engine/ui/input_field.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/clipboard.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Engine {
namespace {

constexpr const char* kDot = "\xE2\x80\xA2";
constexpr const char* kSelectionColor = "<color=#7FB2FF>";
constexpr const char* kCompositionColor = "<color=#9AA4C8>";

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
    if (text == buffer_.Text()) return;
    SetTextWithoutNotify(text);
    // Listeners get what the buffer holds after the change, not the argument.
    onValueChanged_.Invoke(buffer_.Text());
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    buffer_.SetText(text);
    ForceLabelUpdate();
}

void InputField::SetPasswordMask(bool on) {
    password_ = on;
    ForceLabelUpdate();
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    buffer_.SetDigitsOnly(type == ContentType::Pin);
    if (type == ContentType::Pin) buffer_.SetLimit(kPinLength);
    // The mask follows the type, so a type other than Password switches off a mask set earlier by
    // hand.
    SetPasswordMask(type == ContentType::Password);
}

void InputField::SetNavigation(InputField* previous, InputField* next) {
    previous_ = previous;
    next_ = next;
}

void InputField::LinkInOrder(const std::vector<InputField*>& fields, Button* submit) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // For fields A, B and C, A gets (none, B), B gets (A, C) and C gets (B, none). Only C
        // keeps the button; the others have theirs cleared, so links from an earlier call do not
        // linger.
        fields[i]->SetNavigation(i > 0 ? fields[i - 1] : nullptr,
                                 i + 1 < fields.size() ? fields[i + 1] : nullptr);
        fields[i]->SetSubmitButton(i + 1 == fields.size() ? submit : nullptr);
    }
}

InputField* InputField::focusedField_ = nullptr;

InputField::~InputField() {
    // The static pointer must not outlive the field, or the next activation would call into a
    // destroyed object.
    if (focusedField_ == this) focusedField_ = nullptr;
}

void InputField::ActivateInputField() {
    if (focused_ || readOnly_ || !IsInteractable()) return;
    // One field at a time: the previous one ends its edit before the platform input restarts.
    if (focusedField_) focusedField_->DeactivateInputField();
    focusedField_ = this;
    focused_ = true;
    // Update may run while the press that gave focus still counts as this frame's press; this flag
    // stops it from being taken as a press elsewhere.
    focusedThisFrame_ = true;
    caretTime_ = 0.0f;
    TextInput::Main().SetWanted(true);
    TextInputService::Current().Begin(ScreenRect(), contentType_);
    onSelect_.Invoke(buffer_.Text());
    ForceLabelUpdate();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // The state is cleared before any listener runs, so a handler sees the field as unfocused and
    // may focus another one. A nested call returns at the check above, which keeps the end events
    // from firing twice for one edit.
    focused_ = false;
    if (focusedField_ == this) focusedField_ = nullptr;
    composition_.clear();
    buffer_.MoveEnd(false);
    TextInput::Main().SetWanted(false);
    TextInputService::Current().End();
    ForceLabelUpdate();
    onEndEdit_.Invoke(buffer_.Text());
    onDeselect_.Invoke(buffer_.Text());
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (readOnly_ || !IsInteractable()) return;
    // Does nothing when the field is already focused, so a second press only moves the caret.
    ActivateInputField();
    buffer_.SetCaretIndex(CaretIndexAt(data.position), false);
    caretTime_ = 0.0f;
}

void InputField::OnPointerClick(PointerEventData& data) {
    // Releasing after a drag must not replace the dragged selection.
    if (!focused_ || data.dragging) return;
    if (data.clickCount >= 2) buffer_.SelectAll();
}

void InputField::OnBeginDrag(PointerEventData& data) {
    OnDrag(data);
}

void InputField::OnDrag(PointerEventData& data) {
    if (!focused_) return;
    buffer_.SetCaretIndex(CaretIndexAt(data.position), true);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // The edit ends here so that a disabled field does not leave the platform's text input
    // running.
    DeactivateInputField();
}

void InputField::Changed(bool changed) {
    // Restarting the blink shows the caret right after an editing key, even one that changed
    // nothing.
    caretTime_ = 0.0f;
    if (changed) onValueChanged_.Invoke(buffer_.Text());
}

void InputField::MoveFocus(InputField* target) {
    // The edit ends even without a target, so Tab on the last linked field simply leaves it.
    DeactivateInputField();
    if (!target) return;
    target->ActivateInputField();
    target->movedInFrame_ = Time::FrameCount();
}

void InputField::Submit() {
    if (next_) return MoveFocus(next_);
    // Ending the edit first lets the OnEndEdit listeners finish before the button's click is
    // handled.
    DeactivateInputField();
    if (submitButton_) submitButton_->Click();
}

void InputField::CopySelection(bool cut) {
    // A masked field never gives its text away.
    if (password_ || !buffer_.HasSelection()) return;
    Clipboard::Current().SetText(buffer_.SelectedText());
    if (cut) Changed(buffer_.DeleteSelection());
}

void InputField::ApplyKey(TextKey key, unsigned modifiers) {
    bool shift = (modifiers & kShiftModifier) != 0;
    bool ctrl = (modifiers & kCtrlModifier) != 0;
    switch (key) {
        case TextKey::Left:
            return buffer_.MoveLeft(shift);
        case TextKey::Right:
            return buffer_.MoveRight(shift);
        case TextKey::Home:
            return buffer_.MoveHome(shift);
        case TextKey::End:
            return buffer_.MoveEnd(shift);
        case TextKey::Backspace:
            return Changed(buffer_.Backspace());
        case TextKey::Delete:
            return Changed(buffer_.Delete());
        case TextKey::Tab:
            return MoveFocus(shift ? previous_ : next_);
        case TextKey::Enter:
            return Submit();
        case TextKey::Escape:
            return DeactivateInputField();
        case TextKey::A:
            if (ctrl) buffer_.SelectAll();
            return;
        case TextKey::C:
        case TextKey::X:
            if (ctrl) CopySelection(key == TextKey::X);
            return;
        case TextKey::V:
            // Pasted text takes the same Insert path as typed text, and listeners hear of it only
            // if the buffer reports a change.
            if (ctrl) Changed(buffer_.Insert(Clipboard::Current().GetText()));
            return;
    }
}

void InputField::Apply(const TextEvent& event) {
    switch (event.kind) {
        case TextEvent::Kind::Insert:
            // Committed text takes the place of the preview, which would otherwise be drawn beside
            // it.
            composition_.clear();
            return Changed(buffer_.Insert(event.text));
        case TextEvent::Kind::Compose:
            composition_ = event.text;
            return;
        case TextEvent::Kind::Key:
            return ApplyKey(event.key, event.modifiers);
    }
}

void InputField::Update() {
    if (!focused_) return;
    // Covers a field that became read-only or not interactable in the middle of an edit.
    if (!IsInteractable() || readOnly_) {
        DeactivateInputField();
        return;
    }
    // A press that did not land on this field ends the edit.
    const InputSystem& input = InputSystem::Main();
    if (input.PointerPressedThisFrame() && !focusedThisFrame_) {
        GameObject* pressed = UiSystem::Main().Events().Pointer().pointerPress;
        if (pressed != &GetGameObject()) {
            DeactivateInputField();
            return;
        }
    }
    focusedThisFrame_ = false;
    // A field the keyboard moved to this frame reads from the next frame on, so the key that
    // moved it is never applied twice.
    if (movedInFrame_ == Time::FrameCount()) return;
    for (const TextEvent& event : TextInput::Main().FrameEvents()) {
        // Tab, Enter or Escape can end the edit partway through the list; the events after it are
        // not applied to this field.
        if (!focused_) break;
        Apply(event);
    }
    caretTime_ += Time::UnscaledDeltaTime();
}

// Finds the gap between characters nearest to a screen position by measuring every prefix of the
// text. With prefix widths 0, 10 and 20 and x = 14, the distances are 14, 4 and 6, so the index is
// 1. On a tie the earlier index stays. Without a label there is nothing to measure, and the caret
// goes to the end.
int InputField::CaretIndexAt(Vector2 screen) {
    if (!textComponent_) return TextEditBuffer::CountCodePoints(buffer_.Text());
    auto* rect = textComponent_->GetGameObject().GetComponent<RectTransform>();
    if (!rect) return 0;
    Vector2 corners[4];
    rect->CanvasCorners(corners);
    // The scroll moves the label's rectangle itself, so measuring from its left edge already
    // accounts for it.
    float left = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    float x = UiSystem::Main().ScreenToCanvas(*rect, screen).x - left;
    TextMeasurer measure = UiSystem::Main().Measurer();
    RichStyle style;
    style.size = textComponent_->FontSize();
    style.bold = textComponent_->Bold();
    const std::string& text = buffer_.Text();
    int count = TextEditBuffer::CountCodePoints(text);
    int best = 0;
    float bestDistance = std::abs(x);
    for (int i = 1; i <= count; ++i) {
        // Measures what is drawn, so a masked field is matched against its dots.
        std::string prefix = Shown(text.substr(0, TextEditBuffer::OffsetOf(text, i)));
        float distance = std::abs(measure(prefix, style).x - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

std::string InputField::Shown(const std::string& text) const {
    if (!password_) return EscapeTags(text);
    std::string dots;
    for (int i = TextEditBuffer::CountCodePoints(text); i > 0; --i) dots += kDot;
    return dots;
}

std::string InputField::DisplayText() const {
    const std::string& text = buffer_.Text();
    // The caret shows for half a second and hides for the next: at 0.3 s the product truncates to
    // 0 and it is on, at 0.7 s to 1 and it is off.
    bool caretOn = focused_ && static_cast<int>(caretTime_ * 2.0f) % 2 == 0;
    if (!focused_) return Shown(text);
    // These offsets count bytes, as substr needs, while SetCaretIndex takes code points.
    std::size_t start = buffer_.SelectionStart();
    std::size_t end = buffer_.SelectionEnd();
    std::string shown = Shown(text.substr(0, start));
    std::string middle = Shown(text.substr(start, end - start));
    std::string after = Shown(text.substr(end));
    // The caret is drawn at the end of the selection that moves, which is the start after
    // selecting leftwards.
    bool caretAtStart = buffer_.Caret() == start;
    if (!middle.empty()) middle = kSelectionColor + middle + "</color>";
    std::string caret = caretOn ? "|" : "";
    // Uncommitted text sits just before the caret, where it would be inserted.
    if (!composition_.empty()) caret = kCompositionColor + Shown(composition_) + "</color>" + caret;
    if (caretAtStart) return shown + caret + middle + after;
    return shown + middle + caret + after;
}

Rect InputField::ScreenRect() const {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? UiSystem::Main().ScreenRectOf(*rect) : Rect{};
}

void InputField::ForceLabelUpdate() {
    if (textComponent_) textComponent_->SetText(DisplayText());
    if (placeholder_) placeholder_->SetEnabled(buffer_.Text().empty() && !focused_);
    KeepCaretInView();
}

void InputField::KeepCaretInView() {
    auto* rect =
        textComponent_ ? textComponent_->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    // Taken once, before the first scroll, because later positions already include the shift.
    if (!labelX_) labelX_ = rect->AnchoredPosition().x;
    const float width = rect->LocalRect().width;
    float scroll = 0.0f;
    // A field not being edited shows the start of its text; only an edit measures.
    if (focused_ && width > 0.0f) {
        TextMeasurer measure = UiSystem::Main().Measurer();
        RichStyle style;
        style.size = textComponent_->FontSize();
        style.bold = textComponent_->Bold();
        const std::string& text = buffer_.Text();
        const std::string composing = Shown(composition_);
        const float caretWidth = measure("|", style).x;
        const float caret = measure(Shown(text.substr(0, buffer_.Caret())) + composing, style).x;
        const float whole = measure(Shown(text) + composing, style).x + caretWidth;
        // Starting from the last scroll keeps the label still until the caret leaves the visible
        // part. With width 100, caret at 130 and caret width 2, the scroll becomes 32; moving the
        // caret back to 20 makes it 20. The clamp pulls the text back when deletions leave room at
        // the right, down to 0 when it all fits.
        scroll = scrollX_;
        if (caret + caretWidth - scroll > width) scroll = caret + caretWidth - width;
        if (caret < scroll) scroll = caret;
        scroll = std::clamp(scroll, 0.0f, std::max(0.0f, whole - width));
    }
    if (scroll == scrollX_) return;
    scrollX_ = scroll;
    Vector2 position = rect->AnchoredPosition();
    rect->SetAnchoredPosition({*labelX_ - scrollX_, position.y});
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Edits and caret moves do not redraw the label themselves, so this refresh is what shows
    // them, along with the blinking.
    ForceLabelUpdate();
}

}  // namespace Velmora::Engine
