/*
 * Turns markup into styled runs, breaks the runs into measured pieces, sets the pieces on lines
 * and draws them. Parse gives the string to a one-use Parser; Layout splits its runs into words,
 * spaces, line breaks and sprites, wraps and aligns them, and Draw paints the placed runs. Visible
 * positions run on from the first run to the last, counting sprites and line breaks as one each,
 * and Draw relies on that numbering to stop at maxVisible. The measurer passed to Layout has to
 * choose faces the way Draw does, as MeasurerFor does, or the placed widths won't match the drawn
 * text.
 */
#include "engine/ui/rich_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "engine/render/renderer.hpp"
#include "engine/ui/sprite_atlas.hpp"

namespace Velmora::Engine {
namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// Names are stored in lower case because ParseColor lowers its input before comparing; an entry
// with a capital letter could not match. Channels run from 0 to 1.
constexpr NamedColor kNamedColors[] = {
    {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},          {"cyan", {0, 1, 1, 1}},
    {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
    {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
};

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which UTF-8 bytes above 127 become where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes. A lone quote, or two different ones, is returned unchanged;
// the size check keeps a single quote character from counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The whole view has to be a number: "3x", an empty view and a value too large for int all give
// nullopt, so the tag that held it stays in the text.
std::optional<int> ParseInt(std::string_view v) {
    int value = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (error != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view v) {
    float value = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (error != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return value;
}

// Returns 0 to 15, or -1 for a character that is not a hex digit; ParseColor rejects the whole
// value on -1.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// UTF-8 bytes of the form 10xxxxxx continue a code point begun earlier, so counting the other
// bytes counts code points.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

int CountCodepoints(std::string_view text) {
    int count = 0;
    for (unsigned char c : text)
        if (!IsContinuation(c)) ++count;
    return count;
}

// The first n code points of text.
std::string_view PrefixCodepoints(std::string_view text, int n) {
    std::size_t i = 0;
    int seen = 0;
    while (i < text.size()) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
            // The stop comes at the lead byte after the nth code point, so the nth keeps its
            // continuation bytes. With "aéb" and n = 2 the loop passes a and both bytes of é, then
            // breaks at b with i = 3.
            if (seen == n) break;
            ++seen;
        }
        ++i;
    }
    return text.substr(0, i);
}

// Kinds that open and close. Sprites are missing here because they take effect at once and leave
// nothing on the stack.
enum class TagKind { Bold, Color, Size, Font };

// before is the full style at the moment the tag opened, though Pop takes back just the field that
// belongs to kind.
struct OpenTag {
    TagKind kind;
    RichStyle before;
};

// Keeps the current style, the text gathered in that style and the stack of open tags. text_
// belongs to style_, so it has to be flushed before style_ changes. base_ stays fixed as the
// reference for percentage sizes. Run moves the runs out, so a Parser serves for one string.
class Parser {
  public:
    explicit Parser(const RichStyle& base) : base_(base), style_(base) {}

    std::vector<RichRun> Run(std::string_view markup) {
        std::size_t i = 0;
        while (i < markup.size()) {
            // When there is no '>' or ApplyTag refuses the contents, just the '<' is copied as
            // text and scanning goes on with the next character. In "a < b <b>x" the first '<'
            // pairs with the only '>' and is refused, yet the later "<b>" is still found and
            // applied.
            if (markup[i] == '<') {
                std::size_t close = markup.find('>', i + 1);
                if (close != std::string_view::npos &&
                    ApplyTag(markup.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            text_ += markup[i];
            ++i;
        }
        Flush();
        return std::move(runs_);
    }

  private:
    void Flush() {
        if (text_.empty()) return;
        // Joins text onto the previous run when the style is equal, so "a<b></b>c" yields one run
        // "ac". The sprite test keeps text out of a sprite's run, whose text must stay empty.
        if (!runs_.empty() && runs_.back().sprite < 0 && runs_.back().style == style_) {
            runs_.back().text += text_;
        } else {
            runs_.push_back({text_, style_, -1});
        }
        text_.clear();
    }

    void Push(TagKind kind, const RichStyle& next) {
        Flush();
        stack_.push_back({kind, style_});
        style_ = next;
    }

    // Ends the latest open tag of this kind even when other tags were opened after it. In
    // "<color=red><b>x</color>y" the y returns to the outer colour but stays bold, since only the
    // colour field is restored.
    bool Pop(TagKind kind) {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
            if (it->kind != kind) continue;
            Flush();
            // Tags opened after it keep their own effects on top of the restored value.
            RichStyle restored = it->before;
            // A reverse iterator's base() points one element past it, so next(it).base() is the
            // forward iterator to the same entry. The erase invalidates it, which is why its style
            // was copied first. Entries above it stay open.
            stack_.erase(std::next(it).base());
            RichStyle rebuilt = style_;
            switch (kind) {
                case TagKind::Bold:
                    rebuilt.bold = restored.bold;
                    break;
                case TagKind::Color:
                    rebuilt.color = restored.color;
                    break;
                case TagKind::Size:
                    rebuilt.size = restored.size;
                    break;
                case TagKind::Font:
                    rebuilt.font = restored.font;
                    break;
            }
            style_ = rebuilt;
            return true;
        }
        Flush();
        return true;  // a closing tag with nothing open is dropped
    }

    // Returns true when the tag was consumed and false when it must stay as text. The false paths
    // leave style_, text_ and the stack untouched, because changes are made on a local copy until
    // the value has been accepted.
    bool ApplyTag(std::string_view tag) {
        if (tag.empty()) return false;
        bool closing = tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        std::string_view name = tag;
        std::string_view value;
        // Splits at the first '=' or space, so size=50% gives "size" and "50%", and a quoted font
        // name may itself contain spaces because the '=' comes before them.
        std::size_t sep = tag.find_first_of("= ");
        if (sep != std::string_view::npos) {
            name = tag.substr(0, sep);
            value = tag.substr(sep + 1);
            if (tag[sep] == ' ') {
                // "<sprite index=3>": the attribute form
                std::size_t eq = value.find('=');
                if (eq == std::string_view::npos || value.substr(0, eq) != "index") return false;
                value = value.substr(eq + 1);
            }
        }
        std::string lowered = Lower(name);
        if (closing) {
            if (!value.empty()) return false;
            if (lowered == "b") return Pop(TagKind::Bold);
            if (lowered == "color") return Pop(TagKind::Color);
            if (lowered == "size") return Pop(TagKind::Size);
            if (lowered == "font") return Pop(TagKind::Font);
            return false;
        }
        value = Unquote(value);
        // Bold takes no value: with a separator, as in <b=1>, the tag falls through and remains
        // text.
        if (lowered == "b" && sep == std::string_view::npos) {
            RichStyle next = style_;
            next.bold = true;
            Push(TagKind::Bold, next);
            return true;
        }
        if (lowered == "color") {
            RichStyle next = style_;
            if (!RichText::ParseColor(value, next.color)) return false;
            Push(TagKind::Color, next);
            return true;
        }
        if (lowered == "size") {
            RichStyle next = style_;
            bool percent = !value.empty() && value.back() == '%';
            auto number = ParseFloat(percent ? value.substr(0, value.size() - 1) : value);
            if (!number || *number <= 0) return false;
            // Percentages refer to the base style and not to the enclosing size. With a base of
            // 32, 150% gives 48, and 50% nested inside it gives 16, not 24.
            next.size = percent ? base_.size * *number / 100.0f : *number;
            Push(TagKind::Size, next);
            return true;
        }
        if (lowered == "font") {
            if (value.empty()) return false;
            RichStyle next = style_;
            next.font = std::string(value);
            Push(TagKind::Font, next);
            return true;
        }
        if (lowered == "sprite") {
            auto index = ParseInt(value);
            if (!index || *index < 0) return false;
            // Text before the sprite has to become its own run first to keep the order. The sprite
            // takes the current style, whose size sets its side and whose colour fills the
            // fallback circle in Draw.
            Flush();
            runs_.push_back({"", style_, *index});
            return true;
        }
        return false;
    }

    RichStyle base_;
    RichStyle style_;
    std::string text_;
    std::vector<OpenTag> stack_;
    std::vector<RichRun> runs_;
};

// A word, a stretch of spaces, a line break or a sprite, measured.
struct Piece {
    std::string text;
    RichStyle style;
    int sprite = -1;
    bool space = false;
    bool newline = false;
    Vector2 size;
    int visibleStart = 0;
    int visibleCount = 0;
};

// Cuts runs into the units that Layout can wrap and numbers them with one counter across all runs.
// A run's end also ends a piece, so a piece has a single style and can be measured in one call.
std::vector<Piece> SplitPieces(const std::vector<RichRun>& runs, const TextMeasurer& measure) {
    std::vector<Piece> pieces;
    int visible = 0;
    for (const RichRun& run : runs) {
        if (run.sprite >= 0) {
            Piece p;
            p.style = run.style;
            p.sprite = run.sprite;
            // A sprite is as wide as the font size but 1.2 times as high: at size 32 it takes 32
            // by 38.4.
            p.size = {run.style.size, run.style.size * 1.2f};
            p.visibleStart = visible++;
            p.visibleCount = 1;
            pieces.push_back(std::move(p));
            continue;
        }
        std::string_view text = run.text;
        std::size_t i = 0;
        while (i < text.size()) {
            Piece p;
            p.style = run.style;
            std::size_t j = i;
            if (text[i] == '\n') {
                p.newline = true;
                j = i + 1;
            } else {
                // The first character decides whether this piece is spaces or a word, and the loop
                // extends it while the characters agree. Only ' ' counts as space, so a tab is
                // part of a word. The first character always agrees with itself, so i moves
                // forward.
                p.space = text[i] == ' ';
                while (j < text.size() && text[j] != '\n' && (text[j] == ' ') == p.space) ++j;
                p.text = std::string(text.substr(i, j - i));
                p.size = measure(p.text, p.style);
            }
            // Measuring an empty string gives a line break the height of its style, so a line
            // holding nothing else still takes up room.
            if (p.newline) p.size = measure("", p.style);
            p.visibleStart = visible;
            p.visibleCount = p.newline ? 1 : CountCodepoints(p.text);
            visible += p.visibleCount;
            pieces.push_back(std::move(p));
            i = j;
        }
    }
    return pieces;
}

}  // namespace

// Accepts #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a name in any letter case. out is written only on
// success, so a caller's colour survives a bad value.
bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (value.empty()) return false;
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        std::vector<int> digits;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return false;
            digits.push_back(d);
        }
        auto pair = [&](int i) { return (digits[i] * 16 + digits[i + 1]) / 255.0f; };
        switch (digits.size()) {
            case 3:
            case 4: {
                // Multiplying by 17 is the same as writing the digit twice: 8 becomes 136, which
                // is 0x88, and f becomes 255. Without a fourth digit alpha is 1.
                auto one = [&](int i) { return digits[i] * 17 / 255.0f; };
                out = {one(0), one(1), one(2), digits.size() == 4 ? one(3) : 1.0f};
                return true;
            }
            case 6:
                out = {pair(0), pair(2), pair(4), 1.0f};
                return true;
            case 8:
                out = {pair(0), pair(2), pair(4), pair(6)};
                return true;
            default:
                return false;
        }
    }
    std::string lowered = Lower(value);
    for (const NamedColor& named : kNamedColors) {
        if (named.name == lowered) {
            out = named.color;
            return true;
        }
    }
    return false;
}

std::vector<RichRun> RichText::Parse(std::string_view markup, const RichStyle& base) {
    return Parser(base).Run(markup);
}

std::string RichText::PlainText(std::string_view markup) {
    std::string out;
    // The base style passed here has no influence, as only the text and the sprite mark are used.
    // The mark's three bytes form one code point, matching the one that VisibleLength counts per
    // sprite.
    for (const RichRun& run : Parse(markup, {})) out += run.sprite >= 0 ? "\xEF\xBF\xBC" : run.text;
    return out;
}

int RichText::VisibleLength(const std::vector<RichRun>& runs) {
    int n = 0;
    for (const RichRun& run : runs) n += run.sprite >= 0 ? 1 : CountCodepoints(run.text);
    return n;
}

// Works in three passes: assign pieces to lines, place each line and merge neighbours, then shift
// for alignment once the widest line is known. The lines hold pointers into pieces, so that vector
// must not grow or move after the first pass begins.
RichLayout RichText::Layout(const std::vector<RichRun>& runs, float maxWidth,
                            const TextMeasurer& measure, TextAlign align, float lineSpacing) {
    std::vector<Piece> pieces = SplitPieces(runs, measure);
    RichLayout layout;
    layout.visibleLength =
        pieces.empty() ? 0 : pieces.back().visibleStart + pieces.back().visibleCount;

    std::vector<std::vector<Piece*>> lines(1);
    float lineWidth = 0.0f;
    for (Piece& p : pieces) {
        if (p.newline) {
            lines.back().push_back(&p);
            lines.emplace_back();
            lineWidth = 0.0f;
            continue;
        }
        // A piece wraps only if the line already has a word or sprite. A word wider than maxWidth
        // therefore stays on its own line and sticks out, instead of leaving an empty line before
        // it.
        bool lineHasWords = std::any_of(lines.back().begin(), lines.back().end(),
                                        [](const Piece* q) { return !q->space && !q->newline; });
        // With maxWidth 100, a word of 60, a space of 10 and a word of 50 make 120, so the second
        // word starts a new line. Spaces themselves do not cause a wrap.
        if (maxWidth > 0 && !p.space && lineHasWords && lineWidth + p.size.x > maxWidth) {
            lines.emplace_back();
            lineWidth = 0.0f;
        }
        if (p.space && lines.back().empty() && lines.size() > 1 &&
            !(lines[lines.size() - 2].size() && lines[lines.size() - 2].back()->newline)) {
            continue;  // a wrapped line does not start with the spaces that caused the wrap
        }
        lines.back().push_back(&p);
        lineWidth += p.size.x;
    }

    float y = 0.0f;
    float widest = 0.0f;
    std::vector<float> widths;
    std::vector<std::size_t> runLines;  // the line of each placed run
    for (auto& line : lines) {
        // Trailing spaces take no room at the end of a line.
        float width = 0.0f, height = 0.0f;
        // last ends up just past the final word or sprite. Pieces from there on add nothing to the
        // width but still count towards the line's height.
        std::size_t last = line.size();
        while (last > 0 && (line[last - 1]->space || line[last - 1]->newline)) --last;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i < last) width += line[i]->size.x;
            height = std::max(height, line[i]->size.y);
        }
        // A line is empty after a final line break or when there are no runs at all. It still gets
        // a height, so an empty layout reports one line rather than none.
        if (line.empty()) height = measure("", runs.empty() ? RichStyle{} : runs.back().style).y;
        widths.push_back(width);
        widest = std::max(widest, width);
        float x = 0.0f;
        for (std::size_t i = 0; i < line.size(); ++i) {
            Piece* p = line[i];
            if (p->newline) continue;
            PlacedRun placed;
            placed.run = {p->text, p->style, p->sprite};
            placed.rect = {x, y + height - p->size.y, p->size.x, p->size.y};
            if (p->sprite >= 0) placed.rect.width = p->size.x;
            placed.visibleStart = p->visibleStart;
            placed.visibleCount = p->visibleCount;
            x += p->size.x;
            if (i >= last) continue;  // trailing spaces are not drawn
            // Merge with the previous run of the same style on this line: fewer draws.
            if (!layout.runs.empty() && p->sprite < 0 && layout.runs.back().run.sprite < 0 &&
                layout.runs.back().run.style == p->style &&
                layout.runs.back().rect.y == placed.rect.y && i > 0 &&
                layout.runs.back().visibleStart + layout.runs.back().visibleCount ==
                    placed.visibleStart) {
                // The rectangle stretches to the new piece's right edge and the count covers both
                // texts, so Draw can still cut inside the merged run. Its line is already in
                // runLines, which must keep one entry per placed run.
                PlacedRun& prev = layout.runs.back();
                prev.run.text += p->text;
                prev.rect.width = placed.rect.Right() - prev.rect.x;
                prev.visibleCount += p->visibleCount;
                continue;
            }
            layout.runs.push_back(std::move(placed));
            runLines.push_back(widths.size() - 1);
        }
        y += height * lineSpacing;
    }
    // Horizontal alignment inside the widest line (or maxWidth when wrapping).
    float boxWidth = maxWidth > 0 ? std::max(maxWidth, widest) : widest;
    if (align != TextAlign::Left) {
        for (std::size_t r = 0; r < layout.runs.size(); ++r) {
            // The box is at least as wide as the widest line, so free is not negative. A line of
            // 120 in a box of 200 has 80 free and moves by 40 when centred or 80 when
            // right-aligned.
            float free = boxWidth - widths[runLines[r]];
            layout.runs[r].rect.x += align == TextAlign::Center ? free * 0.5f : free;
        }
    }
    layout.size = {boxWidth, y};
    layout.lineCount = static_cast<int>(lines.size());
    return layout;
}

TextMeasurer RichText::MeasurerFor(Renderer& renderer) {
    // The renderer is captured by reference and must outlive the returned measurer. A named font
    // selects the bold face here just as in Draw; the two conditions have to change together.
    return [&renderer](std::string_view text, const RichStyle& style) {
        return renderer.MeasureText(text, {style.size, style.bold || !style.font.empty(), {}});
    };
}

void RichText::Draw(Renderer& renderer, const RichLayout& layout, Vector2 origin,
                    const SpriteAtlas* atlas, int maxVisible, float alpha) {
    for (const PlacedRun& placed : layout.runs) {
        // Placed runs are in reading order with rising visibleStart, so the first one past the
        // limit ends the drawing.
        if (maxVisible >= 0 && placed.visibleStart >= maxVisible) break;
        Rect rect{origin.x + placed.rect.x, origin.y + placed.rect.y, placed.rect.width,
                  placed.rect.height};
        Color color = placed.run.style.color;
        color.a *= alpha;
        if (placed.run.sprite >= 0) {
            const Sprite* sprite = atlas ? atlas->Get(placed.run.sprite) : nullptr;
            float side = placed.run.style.size;
            // The placed rectangle is higher than the sprite, and 35% of the extra height goes
            // below the square. At size 40 the rectangle is 48 high, so the square's bottom lies
            // 2.8 above the rectangle's.
            Rect square{rect.x, rect.Bottom() - side - (rect.height - side) * 0.35f, side, side};
            // A valid sprite is drawn in white with the given alpha, so the run's colour does not
            // tint it. Without an atlas or a valid sprite, a circle in the run's colour marks the
            // place.
            if (sprite && sprite->IsValid()) {
                renderer.DrawTexture(sprite->texture, sprite->source, square,
                                     {1.0f, 1.0f, 1.0f, alpha}, 0.0f);
            } else {
                renderer.FillCircle(square.Center(), side * 0.4f, color);
            }
            continue;
        }
        std::string_view text = placed.run.text;
        // The limit falls inside this run. With maxVisible 10, a start of 7 and a count of 5, the
        // first 3 code points are drawn.
        if (maxVisible >= 0 && placed.visibleStart + placed.visibleCount > maxVisible) {
            text = PrefixCodepoints(text, maxVisible - placed.visibleStart);
        }
        TextStyle style{placed.run.style.size,
                        placed.run.style.bold || !placed.run.style.font.empty(), color};
        renderer.DrawText(text, {rect.x, rect.y}, style);
    }
}

}  // namespace Velmora::Engine
