#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/render/rect.hpp"

namespace Velmora::Engine {

class Renderer;
class SpriteAtlas;

struct RichStyle {
    float size = 32.0f;
    bool bold = false;
    Color color = Color::White();
    std::string font;  // empty: the regular face; any named face is drawn with the bold face

    bool operator==(const RichStyle&) const = default;
};

// One stretch of text in one style, or one inline sprite (sprite >= 0, text empty).
struct RichRun {
    std::string text;
    RichStyle style;
    int sprite = -1;

    bool operator==(const RichRun&) const = default;
};

enum class TextAlign { Left, Center, Right };

// A run placed in a text box: rect is relative to the box's top-left corner. visibleStart and
// visibleCount are in characters (code points; a sprite counts as one), for the typewriter.
struct PlacedRun {
    RichRun run;
    Rect rect;
    int visibleStart = 0;
    int visibleCount = 0;
};

struct RichLayout {
    std::vector<PlacedRun> runs;
    Vector2 size;
    int lineCount = 0;
    int visibleLength = 0;
};

// Width and height of one line of text in a style.
using TextMeasurer = std::function<Vector2(std::string_view, const RichStyle&)>;

// Rich-text markup: <b>…</b>, <color=#RRGGBB[AA]|#RGB|name>…</color>, <size=N|N%>…</size>,
// <font="Name">…</font>, <sprite=N> (also <sprite index=N>). Tags nest; a closing tag ends the
// latest open tag of its kind and a closing tag with nothing open is dropped. Anything else in
// angle brackets (an unknown tag, a bad value, a lone "<") stays in the text as written.
class RichText {
  public:
    static std::vector<RichRun> Parse(std::string_view markup, const RichStyle& base);
    // The text with tags removed; each sprite becomes one U+FFFC character.
    static std::string PlainText(std::string_view markup);
    // Code points plus sprites: what the typewriter counts.
    static int VisibleLength(const std::vector<RichRun>& runs);

    // Greedy word wrap at maxWidth (no wrap when maxWidth <= 0); "\n" breaks lines. Sprites are
    // squares of their run's size. Items on a line share its bottom edge.
    static RichLayout Layout(const std::vector<RichRun>& runs, float maxWidth,
                             const TextMeasurer& measure, TextAlign align = TextAlign::Left,
                             float lineSpacing = 1.0f);

    // A measurer that asks the renderer (its faces and sizes).
    static TextMeasurer MeasurerFor(Renderer& renderer);

    // Draws a layout with its box's top-left at origin; only the first maxVisible characters
    // when maxVisible >= 0; alpha multiplies every colour.
    static void Draw(Renderer& renderer, const RichLayout& layout, Vector2 origin,
                     const SpriteAtlas* atlas, int maxVisible = -1, float alpha = 1.0f);

    // Parses a colour value as the tag accepts it.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace Velmora::Engine
