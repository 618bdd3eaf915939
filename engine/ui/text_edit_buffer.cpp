/*
 * Edits one UTF-8 string through a caret and an anchor, both byte offsets. Typed text is filtered,
 * replaces the selection and is cut at the limit; deleting without a selection first selects the
 * neighbouring code point, then removes it. Caret moves go through Place, which decides whether
 * the anchor follows. Steps skip continuation bytes, so an edit does not split a character.
 */
#include "engine/ui/text_edit_buffer.hpp"

#include <algorithm>

namespace Velmora::Engine {
namespace {

// Continuation bytes have 10 as their top two bits: 0xA9 & 0xC0 is 0x80.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

// The limit and the digit filter are not applied here, only in Insert.
void TextEditBuffer::SetText(std::string text) {
    text_ = std::move(text);
    caret_ = anchor_ = text_.size();
}

std::string TextEditBuffer::SelectedText() const {
    return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

int TextEditBuffer::CountCodePoints(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Counts lead bytes until the wanted one: in the bytes 61 C3 A9 62, index 2 skips A9 and gives
// offset 3.
std::size_t TextEditBuffer::OffsetOf(std::string_view text, int codePoint) {
    std::size_t offset = 0;
    for (int seen = 0; offset < text.size(); ++offset) {
        if (IsContinuation(text[offset])) continue;
        if (seen++ == codePoint) return offset;
    }
    return text.size();
}

int TextEditBuffer::CodePointsBefore(std::size_t offset) const {
    return CountCodePoints(std::string_view(text_).substr(0, offset));
}

std::string TextEditBuffer::Filter(std::string_view typed) const {
    std::string kept;
    for (std::size_t i = 0; i < typed.size();) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // The min keeps a sequence cut off at the end of the input inside the view.
        std::size_t length = std::min(SequenceLength(c), typed.size() - i);
        bool control = c < 0x20 || c == 0x7F;
        // The lead byte decides for its whole sequence, so a refused character leaves no stray
        // bytes behind.
        bool refused = control || (digitsOnly_ && (c < '0' || c > '9'));
        if (!refused) kept.append(typed.substr(i, length));
        i += length;
    }
    return kept;
}

bool TextEditBuffer::Insert(std::string_view typed) {
    std::string kept = Filter(typed);
    if (kept.empty()) return false;
    bool changed = DeleteSelection();
    if (limit_ > 0) {
        // Counted after the selection is gone, so its room is free again: limit 5, "hello" with
        // two selected, typing "abc" leaves room 2 and inserts "ab".
        int room = limit_ - CountCodePoints(text_);
        // The deleted selection may already have changed the text.
        if (room <= 0) return changed;
        kept.resize(OffsetOf(kept, room));
    }
    text_.insert(caret_, kept);
    caret_ = anchor_ = caret_ + kept.size();
    return true;
}

bool TextEditBuffer::DeleteSelection() {
    if (!HasSelection()) return false;
    std::size_t start = SelectionStart();
    text_.erase(start, SelectionEnd() - start);
    caret_ = anchor_ = start;
    return true;
}

bool TextEditBuffer::Backspace() {
    if (DeleteSelection()) return true;
    if (caret_ == 0) return false;
    // With nothing selected the anchor sits at the caret, so extending by one step selects exactly
    // one code point.
    MoveLeft(true);
    return DeleteSelection();
}

bool TextEditBuffer::Delete() {
    if (DeleteSelection()) return true;
    if (caret_ == text_.size()) return false;
    MoveRight(true);
    return DeleteSelection();
}

void TextEditBuffer::Place(std::size_t offset, bool extend) {
    caret_ = offset;
    if (!extend) anchor_ = offset;
}

void TextEditBuffer::MoveLeft(bool extend) {
    // A plain move with a selection only collapses it to that edge.
    if (!extend && HasSelection()) return Place(SelectionStart(), false);
    std::size_t offset = caret_;
    if (offset > 0) --offset;
    while (offset > 0 && IsContinuation(text_[offset])) --offset;
    Place(offset, extend);
}

void TextEditBuffer::MoveRight(bool extend) {
    if (!extend && HasSelection()) return Place(SelectionEnd(), false);
    std::size_t offset = caret_;
    if (offset < text_.size()) ++offset;
    while (offset < text_.size() && IsContinuation(text_[offset])) ++offset;
    Place(offset, extend);
}

void TextEditBuffer::MoveHome(bool extend) {
    Place(0, extend);
}

void TextEditBuffer::MoveEnd(bool extend) {
    Place(text_.size(), extend);
}

void TextEditBuffer::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void TextEditBuffer::SetCaretIndex(int codePoint, bool extend) {
    Place(OffsetOf(text_, codePoint < 0 ? 0 : codePoint), extend);
}

}  // namespace Velmora::Engine
