/*
 * Scans the C++ sources of three folders for colour names and checks that the shipped theme file
 * defines each of them. NamesAskedFor collects the names as plain text with two regular
 * expressions, and the test looks them up in the map the theme was read into. Nothing is compiled
 * or run to find a name, so one put together at run time is not seen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/settings/content_root.hpp"
#include "engine/ui/ui_theme.hpp"

namespace Velmora {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The colour names the code asks the theme for: every Named("...") without a fallback, and the
// game tables that name their colours ("runner.Wall").
std::set<std::string> NamesAskedFor() {
    // The bracket must follow the closing quote, so Named("a.b") yields a.b while Named("a.b",
    // other) does not match.
    const std::regex named(R"re(Named\("([^"]+)"\))re");
    const std::regex table(
        R"re("((?:bubble|runner|solitaire|navigation|ranking|toggle)\.[A-Za-z]+)")re");
    std::set<std::string> names;
    for (const char* folder : {"client", "app", "engine"}) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(VELMORA_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".hpp") continue;
            const std::string text = ReadAll(entry.path());
            for (const std::regex* pattern : {&named, &table}) {
                // Group 1 is the name without its quotes. The iterators point into text, which has
                // to stay alive and unchanged during the loop.
                for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end;
                     ++it)
                    names.insert((*it)[1].str());
            }
        }
    }
    return names;
}

TEST(ThemeNamesTest, EveryColourTheCodeNamesIsInTheShippedTheme) {
    const Engine::UiTheme theme =
        Engine::UiTheme::Read(fs::path(VELMORA_SOURCE_DIR) / "content" / "ui" / "theme.json");
    const std::set<std::string> names = NamesAskedFor();
    // Without this floor, a scan that found nothing would pass, because the loop below would have
    // nothing to check.
    ASSERT_GT(names.size(), 30u) << "the scan found the code's colour names";
    for (const std::string& name : names) {
        EXPECT_TRUE(theme.named.count(name)) << "content/ui/theme.json has no colour " << name;
    }
}

}  // namespace
}  // namespace Velmora
