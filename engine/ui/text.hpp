#pragma once

#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/rich_text.hpp"

namespace Velmora::Engine {

class SpriteAtlas;

enum class VerticalAlign { Top, Middle, Bottom };

// Rich text in the element's rectangle: wrapped at its width, aligned inside it. Sizes are in
// canvas units. MaxVisibleCharacters (>= 0) shows only that many characters (the typewriter).
class Text : public Graphic {
  public:
    Text() { raycastTarget_ = false; }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    TextAlign Alignment() const { return align_; }
    void SetAlignment(TextAlign align) { align_ = align; }
    VerticalAlign GetVerticalAlign() const { return valign_; }
    void SetVerticalAlign(VerticalAlign align) { valign_ = align; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    int MaxVisibleCharacters() const { return maxVisible_; }
    void SetMaxVisibleCharacters(int count) { maxVisible_ = count; }
    // The atlas for <sprite=N>; the default atlas when none is set.
    void SetAtlas(const SpriteAtlas* atlas) { atlas_ = atlas; }

    // The layout at the current width (canvas units), cached until something changes.
    const RichLayout& Layout();
    int VisibleLength() { return Layout().visibleLength; }
    Vector2 PreferredSize();

    void Draw(UiDrawContext& context) override;

  private:
    std::string text_;
    float fontSize_ = 40.0f;
    bool bold_ = false;
    TextAlign align_ = TextAlign::Center;
    VerticalAlign valign_ = VerticalAlign::Middle;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    int maxVisible_ = -1;
    const SpriteAtlas* atlas_ = nullptr;

    struct CacheKey {
        std::string text;
        float size = 0, width = 0, spacing = 0;
        bool bold = false, wrap = false;
        TextAlign align = TextAlign::Left;
        Color color;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey cacheKey_;
    RichLayout layout_;
    bool cached_ = false;
};

}  // namespace Velmora::Engine
