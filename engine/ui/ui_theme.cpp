/*
 * Builds a UiTheme by starting from the compiled-in defaults and overwriting only what a JSON file
 * gives in usable form. UiTheme::Read parses the document and passes its sections to a
 * ThemeReader, whose setters skip absent keys silently and log a value of the wrong kind or range,
 * leaving the field as it was. One bad entry therefore costs only itself. Free-form colour names
 * go into a map, which the two Named lookups read later.
 */
#include "engine/ui/ui_theme.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/log/log.hpp"

namespace Velmora::Engine {

namespace {

// The upper bound is inclusive, so 5.0 itself is accepted. The message in Duration spells out the
// same number and has to change with it.
constexpr float kLongestMotionSeconds = 5.0f;

using nlohmann::json;

// Maps either letter case to 0..15, for example 'b' to 1 + 10 = 11. The -1 for anything else is
// what lets ParseHexColor reject the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one value into its field when present, logging a value of the wrong kind.
class ThemeReader {
  public:
    explicit ThemeReader(std::string file) : file_(std::move(file)) {}

    // True when the field was set from the object.
    bool Colour(const json& object, const char* key, Color& field) const {
        const json* value = Find(object, key);
        // An absent key is normal in a partial theme and is not logged. The caller sees the same
        // false as for a bad value.
        if (!value) return false;
        Color parsed;
        // The kind is tested first because get<std::string>() throws on a value that is not a
        // string.
        if (value->is_string() && ParseHexColor(value->get<std::string>(), parsed)) {
            field = parsed;
            return true;
        }
        Bad(key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }

    void Number(const json& object, const char* key, float& field) const {
        const json* value = Find(object, key);
        if (!value) return;
        // Whole and fractional numbers both pass, with no range check here; Duration adds one for
        // times.
        if (value->is_number()) {
            field = value->get<float>();
        } else {
            Bad(key, "a number");
        }
    }

    // A time in seconds: a negative or very long one would freeze or hide what moves.
    void Duration(const json& object, const char* key, float& field) const {
        // Starting from the current value covers an absent or non-numeric entry: Number leaves the
        // copy alone, and the default passes the range test and is written back unchanged. With a
        // default of 0.25, an entry of 7 fails the test and the field stays 0.25. This needs every
        // default to lie within the range itself, or an absent key would be logged as bad.
        float value = field;
        Number(object, key, value);
        if (value >= 0.0f && value <= kLongestMotionSeconds) {
            field = value;
        } else {
            Bad(key, "seconds from 0 to 5");
        }
    }

    void Word(const json& object, const char* key, std::string& field) const {
        const json* value = Find(object, key);
        if (!value) return;
        if (value->is_string()) {
            field = value->get<std::string>();
        } else {
            Bad(key, "a text");
        }
    }

    void Shadow(const json& object, const char* key, ShadowStyle& shadow) const {
        // Each part is read on its own, so a shadow that gives only "blur" keeps its default
        // offset and opacity.
        const json& section = Section(object, key);
        Number(section, "offsetX", shadow.offset.x);
        Number(section, "offsetY", shadow.offset.y);
        Number(section, "blur", shadow.blur);
        Number(section, "opacity", shadow.opacity);
    }

    void Button(const json& object, const char* key, ButtonStyle& style) const {
        const json& section = Section(object, key);
        Colour(section, "fill", style.fill);
        Colour(section, "pressed", style.pressed);
        Colour(section, "disabled", style.disabled);
        Colour(section, "text", style.text);
    }

    const json& Section(const json& object, const char* key) const {
        // Static because a reference to it is returned and must outlive the call. An empty object
        // lets callers read a missing section as usual, with every key simply absent.
        static const json kEmpty = json::object();
        const json* value = Find(object, key);
        if (value && value->is_object()) return *value;
        if (value) Bad(key, "an object");
        return kEmpty;
    }

  private:
    // The pointer leads into the parsed document, so it is valid only while that document lives
    // unchanged.
    static const json* Find(const json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    void Bad(const char* key, const char* wanted) const {
        Log::Error("theme " + file_ + ": \"" + key + "\" is not " + wanted +
                   "; the default is kept");
    }

    std::string file_;
};

// Some keys differ from the fields they fill: "surface" sets panel and "primaryPressed" sets
// primaryDark. Renaming a field must not rename its key, or existing theme files would lose that
// colour without a log line.
void ReadColours(const ThemeReader& reader, const json& colours, UiTheme& theme) {
    reader.Colour(colours, "background", theme.background);
    reader.Colour(colours, "surface", theme.panel);
    reader.Colour(colours, "raised", theme.raised);
    reader.Colour(colours, "primary", theme.primary);
    reader.Colour(colours, "primaryPressed", theme.primaryDark);
    reader.Colour(colours, "accent", theme.accent);
    reader.Colour(colours, "onAccent", theme.onAccent);
    reader.Colour(colours, "coin", theme.coin);
    reader.Colour(colours, "premium", theme.premium);
    reader.Colour(colours, "success", theme.success);
    reader.Colour(colours, "danger", theme.danger);
    reader.Colour(colours, "text", theme.text);
    reader.Colour(colours, "mutedText", theme.mutedText);
    reader.Colour(colours, "track", theme.track);
    reader.Colour(colours, "field", theme.field);
    reader.Colour(colours, "scrim", theme.scrim);
    reader.Colour(colours, "backgroundBottom", theme.backgroundBottom);
    reader.Colour(colours, "popupSurface", theme.popupSurface);
    reader.Colour(colours, "popupInk", theme.popupInk);
    reader.Colour(colours, "highlight", theme.highlight);
}

void ReadNamed(const ThemeReader& reader, const json& named, UiTheme& theme) {
    // The keys are not known in advance, so each one found is passed back through Colour to get
    // the same checks and logging as the fixed colours.
    for (auto it = named.begin(); it != named.end(); ++it) {
        // A bad value is left out, so the code's own fallback for that name applies.
        Color colour;
        if (reader.Colour(named, it.key().c_str(), colour)) theme.named[it.key()] = colour;
    }
}

void ReadMotion(const ThemeReader& reader, const json& motion, MotionStyle& style) {
    reader.Duration(motion, "pressDown", style.pressDown);
    reader.Duration(motion, "pressUp", style.pressUp);
    reader.Duration(motion, "appear", style.appear);
    // A distance rather than a time, so it is not held to the limit that Duration applies.
    reader.Number(motion, "appearSlide", style.appearSlide);
    reader.Duration(motion, "disappear", style.disappear);
    reader.Duration(motion, "reward", style.reward);
    reader.Duration(motion, "celebration", style.celebration);
}

}  // namespace

bool ParseHexColor(const std::string& text, Color& color) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form gives an opaque colour.
    float channels[4] = {0, 0, 0, 1};
    // Each round takes two digits after the '#': three rounds for 7 characters, four for 9.
    // "#FF8000" gives 255, 128 and 0, stored as 1.0, about 0.502 and 0.0.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int high = HexDigit(text[1 + i * 2]);
        int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Assigned only once every digit has parsed, so a false return leaves the caller's colour
    // untouched.
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Logs nothing when the name is missing, unlike the overload without a fallback.
Color UiTheme::Named(const std::string& name, Color fallback) const {
    auto it = named.find(name);
    return it == named.end() ? fallback : it->second;
}

Color UiTheme::Named(const std::string& name) const {
    auto it = named.find(name);
    if (it != named.end()) return it->second;
    // Said once per name: art asks for its colours every frame.
    static std::set<std::string> reported;
    // The second member of insert's result is true only when the name was new. The set is static,
    // so it is shared by all themes and a name stays reported after another theme is loaded.
    if (reported.insert(name).second) {
        Log::Error("the theme has no colour \"" + name + "\": drawn in the text colour");
    }
    return text;
}

UiTheme UiTheme::Read(const std::filesystem::path& file) {
    UiTheme theme;
    std::ifstream in(file);
    if (!in) {
        Log::Warning("no theme at " + file.string() + ": the built-in look is used");
        return theme;
    }
    // The false turns exceptions off, so malformed text comes back as a discarded value. The
    // section references below point into root, which must therefore stay alive until the last of
    // them has been read.
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("the theme " + file.string() +
                   " is not a JSON object: the built-in look is used");
        return theme;
    }
    ThemeReader reader(file.string());
    ReadColours(reader, reader.Section(root, "colours"), theme);
    const json& radii = reader.Section(root, "radii");
    reader.Number(radii, "small", theme.smallRadius);
    reader.Number(radii, "control", theme.cornerRadius);
    reader.Number(radii, "panel", theme.panelRadius);
    const json& sizes = reader.Section(root, "sizes");
    reader.Number(sizes, "font", theme.fontSize);
    reader.Number(sizes, "controlHeight", theme.controlHeight);
    const json& fonts = reader.Section(root, "fonts");
    // Word fills strings while the field is a path, so the value passes through a copy. Without
    // the key, the default directory is written back.
    std::string directory = theme.fontDirectory.string();
    reader.Word(fonts, "directory", directory);
    theme.fontDirectory = directory;
    reader.Word(fonts, "regular", theme.regularFont);
    reader.Word(fonts, "bold", theme.boldFont);
    reader.Word(fonts, "display", theme.displayFont);
    const json& shadows = reader.Section(root, "shadows");
    reader.Shadow(shadows, "raised", theme.raisedShadow);
    reader.Shadow(shadows, "overlay", theme.overlayShadow);
    ReadMotion(reader, reader.Section(root, "motion"), theme.motion);
    const json& buttons = reader.Section(root, "buttons");
    reader.Button(buttons, "primary", theme.primaryButton);
    reader.Button(buttons, "secondary", theme.secondaryButton);
    reader.Button(buttons, "danger", theme.dangerButton);
    ReadNamed(reader, reader.Section(root, "named"), theme);
    return theme;
}

}  // namespace Velmora::Engine
