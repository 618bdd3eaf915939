#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Velmora::Engine {

// A line of UTF-8 text with a caret and a selection, edited by code point. Positions are byte
// offsets that always sit on code-point boundaries; the selection runs from the anchor to the
// caret.
class TextEditBuffer {
  public:
    const std::string& Text() const { return text_; }
    // Caret at the end, nothing selected.
    void SetText(std::string text);

    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    std::size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    std::string SelectedText() const;

    // At most this many code points (0: no limit); digits-only keeps ASCII digits alone.
    void SetLimit(int codePoints) { limit_ = codePoints; }
    void SetDigitsOnly(bool digitsOnly) { digitsOnly_ = digitsOnly; }

    // Replaces the selection with the typed text, control characters (and, for digits only,
    // everything but digits) removed and cut at the limit. True when the text changed.
    bool Insert(std::string_view typed);
    // The selection, else the code point before (Backspace) or after (Delete) the caret.
    bool Backspace();
    bool Delete();
    bool DeleteSelection();

    // extend: keep the anchor (Shift held), else the selection collapses to the caret.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    void SelectAll();
    // The caret at the given code point (clamped to the text).
    void SetCaretIndex(int codePoint, bool extend);
    int CaretIndex() const { return CodePointsBefore(caret_); }

    static int CountCodePoints(std::string_view text);
    // Byte offset of the code point with the given index (the text's size past the end).
    static std::size_t OffsetOf(std::string_view text, int codePoint);

  private:
    int CodePointsBefore(std::size_t offset) const;
    void Place(std::size_t offset, bool extend);
    std::string Filter(std::string_view typed) const;

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    int limit_ = 0;
    bool digitsOnly_ = false;
};

}  // namespace Velmora::Engine
