#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// A button's look in its states.
struct ButtonStyle {
    Color fill{0.33f, 0.42f, 0.95f, 1.0f};
    Color pressed{0.22f, 0.28f, 0.75f, 1.0f};
    Color disabled{0.22f, 0.24f, 0.36f, 1.0f};
    Color text{0.96f, 0.97f, 1.0f, 1.0f};
};

// A soft drop shadow under a raised element.
struct ShadowStyle {
    Vector2 offset{0.0f, 6.0f};
    float blur = 12.0f;
    float opacity = 0.35f;
};

// How long things move, in seconds, and how far a popup slides in (canvas units).
struct MotionStyle {
    float pressDown = 0.08f;
    float pressUp = 0.12f;
    float appear = 0.25f;
    float appearSlide = 40.0f;
    float disappear = 0.18f;
    float reward = 0.6f;
    float celebration = 1.2f;
};

// The colours, faces and sizes every screen is drawn with. The defaults are the look without a
// theme file; content/ui/theme.json overrides any of them.
struct UiTheme {
    Color background{0.07f, 0.08f, 0.14f, 1.0f};
    Color panel{0.13f, 0.15f, 0.25f, 1.0f};
    Color raised{0.17f, 0.19f, 0.31f, 1.0f};
    Color primary{0.33f, 0.42f, 0.95f, 1.0f};
    Color primaryDark{0.22f, 0.28f, 0.75f, 1.0f};
    Color accent{1.0f, 0.78f, 0.2f, 1.0f};
    Color onAccent{0.16f, 0.1f, 0.0f, 1.0f};
    Color coin{0.96f, 0.72f, 0.18f, 1.0f};
    Color premium{0.18f, 0.84f, 0.66f, 1.0f};
    Color success{0.24f, 0.78f, 0.45f, 1.0f};
    Color danger{0.9f, 0.26f, 0.3f, 1.0f};
    Color text{0.96f, 0.97f, 1.0f, 1.0f};
    Color mutedText{0.65f, 0.69f, 0.82f, 1.0f};
    Color track{0.22f, 0.24f, 0.36f, 1.0f};
    Color field{0.05f, 0.06f, 0.11f, 1.0f};
    Color scrim{0.0f, 0.0f, 0.0f, 0.6f};
    Color backgroundBottom{0.16f, 0.1f, 0.3f, 1.0f};  // the far end of full-screen gradients
    Color popupSurface{1.0f, 1.0f, 1.0f, 1.0f};       // the light message window
    Color popupInk{0.1f, 0.11f, 0.18f, 1.0f};         // writing on the light window
    Color highlight{1.0f, 1.0f, 1.0f, 0.12f};         // a faint glow over a selected element
    float smallRadius = 12.0f;
    float cornerRadius = 24.0f;
    float panelRadius = 36.0f;
    float fontSize = 40.0f;
    float controlHeight = 110.0f;  // well above a 44 px touch target at the reference size
    std::filesystem::path fontDirectory = "/usr/share/fonts/truetype/dejavu";
    std::string regularFont = "DejaVuSans.ttf";
    std::string boldFont = "DejaVuSans-Bold.ttf";
    std::string displayFont = "DejaVuSansCondensed-Bold.ttf";
    ShadowStyle raisedShadow{};
    ShadowStyle overlayShadow{{0.0f, 16.0f}, 32.0f, 0.5f};
    MotionStyle motion{};
    ButtonStyle primaryButton{};
    ButtonStyle secondaryButton{{0.17f, 0.19f, 0.31f, 1.0f},
                                {0.13f, 0.15f, 0.25f, 1.0f},
                                {0.13f, 0.15f, 0.25f, 1.0f},
                                {0.96f, 0.97f, 1.0f, 1.0f}};
    ButtonStyle dangerButton{{0.9f, 0.26f, 0.3f, 1.0f},
                             {0.7f, 0.18f, 0.22f, 1.0f},
                             {0.22f, 0.24f, 0.36f, 1.0f},
                             {0.96f, 0.97f, 1.0f, 1.0f}};
    // Colours of particular screens and games by name ("match3.cell.dark", ...).
    std::map<std::string, Color> named;

    // The named colour, or fallback when the theme has none of that name.
    Color Named(const std::string& name, Color fallback) const;
    // The named colour from the theme file; without one (a damaged or old theme) the text
    // colour, said once in the log, so every element is still drawn.
    Color Named(const std::string& name) const;

    // The defaults overridden by a theme file. A missing or damaged file, or a bad value, is
    // logged and keeps the default, so a broken theme still leaves every screen drawn.
    static UiTheme Read(const std::filesystem::path& file);
};

// "#RRGGBB" or "#RRGGBBAA"; false on anything else.
bool ParseHexColor(const std::string& text, Color& color);

}  // namespace Velmora::Engine
