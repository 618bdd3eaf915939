#include "engine/ui/ui_theme.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/log/log.hpp"
#include "engine/settings/content_root.hpp"

namespace Velmora::Engine {
namespace {

std::filesystem::path WriteTheme(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("velmora_theme_" + name + ".json");
    std::ofstream(path) << text;
    return path;
}

float Luminance(Color c) {
    auto channel = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

float Contrast(Color a, Color b) {
    float la = Luminance(a);
    float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct HexCase {
    const char* text;
    bool valid;
    Color color;
};

TEST(UiThemeTest, HexColoursAreReadWithOrWithoutAlpha) {
    const HexCase cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}},
        {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
        {"#000000", true, {0, 0, 0, 1}},
        {"FF0000", false, {}},
        {"#FF00", false, {}},
        {"#GG0000", false, {}},
        {"", false, {}},
    };
    for (const HexCase& c : cases) {
        Color parsed;
        EXPECT_EQ(ParseHexColor(c.text, parsed), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(parsed, c.color) << c.text;
        }
    }
}

TEST(UiThemeTest, TheShippedThemeReadsCleanlyAndItsTextMeetsAaContrast) {
    ContentRoot::Reset();
    Log::SetStderrEnabled(false);
    int errors = Log::ErrorCount();
    UiTheme theme = UiTheme::Read(ContentRoot::Get() / "ui" / "theme.json");
    Log::SetStderrEnabled(true);
    EXPECT_EQ(Log::ErrorCount(), errors);
    for (Color ground :
         {theme.background, theme.panel, theme.raised, theme.primary, theme.primaryDark,
          theme.primaryButton.fill, theme.secondaryButton.fill, theme.dangerButton.fill}) {
        EXPECT_GE(Contrast(theme.text, ground), 4.5f);
    }
    EXPECT_GE(Contrast(theme.mutedText, theme.panel), 4.5f);
    EXPECT_GE(Contrast(theme.onAccent, theme.accent), 4.5f);
}

TEST(UiThemeTest, AThemeOverridesTheDefaultsItNames) {
    auto path = WriteTheme("override", R"({"colours": {"primary": "#102030"},
        "radii": {"control": 8}, "named": {"game.x.accent": "#FFFFFF"}})");
    UiTheme theme = UiTheme::Read(path);
    Color primary;
    ParseHexColor("#102030", primary);
    EXPECT_EQ(theme.primary, primary);
    EXPECT_EQ(theme.cornerRadius, 8.0f);
    EXPECT_EQ(theme.Named("game.x.accent", Color::Clear()), Color::White());
    EXPECT_EQ(theme.Named("game.y.accent", Color::Black()), Color::Black());
    EXPECT_EQ(theme.text, UiTheme{}.text);
}

TEST(UiThemeTest, ADamagedThemeIsLoggedAndKeepsTheBuiltInLook) {
    Log::SetStderrEnabled(false);
    const std::string damaged[] = {"{ not json", "[1, 2]"};
    for (const std::string& text : damaged) {
        int errors = Log::ErrorCount();
        UiTheme theme = UiTheme::Read(WriteTheme("damaged", text));
        EXPECT_GT(Log::ErrorCount(), errors) << text;
        EXPECT_EQ(theme.primary, UiTheme{}.primary) << text;
    }
    int errors = Log::ErrorCount();
    UiTheme theme =
        UiTheme::Read(WriteTheme("bad_value", R"({"colours": {"primary": "blue", "text": "#000000"},
                                    "radii": {"panel": "round"}, "named": {"game.x": 3}})"));
    Log::SetStderrEnabled(true);
    EXPECT_EQ(Log::ErrorCount(), errors + 3);
    EXPECT_EQ(theme.Named("game.x", Color::White()), Color::White()) << "the fallback applies";
    EXPECT_EQ(theme.primary, UiTheme{}.primary);
    EXPECT_EQ(theme.panelRadius, UiTheme{}.panelRadius);
    EXPECT_EQ(theme.text, Color::Black());
}

TEST(UiThemeTest, AMissingThemeKeepsTheBuiltInLook) {
    UiTheme theme = UiTheme::Read("/nonexistent/theme.json");
    EXPECT_EQ(theme.primary, UiTheme{}.primary);
}

}  // namespace
}  // namespace Velmora::Engine
