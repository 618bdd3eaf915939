/*
 * Checks translated text lookup against small English and French tables written to a temporary
 * folder, then against the tables that ship with the engine. The fixture writes the files and
 * loads them, so each of its tests starts with two locales and no selection. Tests then select a
 * locale and observe the effect through Get, a change listener or an awaited task. The plain tests
 * need no folder of their own: they cover placeholder replacement, a missing directory and the
 * completeness of the shipped translations.
 */
#include "engine/i18n/localization.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/tasks/scheduler.hpp"

namespace Velmora::Engine {
namespace {

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        // Tests within one process reuse the path, which works because TearDown removes the
        // folder.
        dir =
            std::filesystem::temp_directory_path() / ("velmora_i18n_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "en");
        std::filesystem::create_directories(dir / "fr");
        // The third entry has no code. Load must leave it out and still succeed, so two locales
        // remain.
        Write("locales.json",
              R"([{"code":"en","native":"English","display":"English"},
                  {"code":"fr","native":"Français","display":"French"},
                  {"native":"no code"}])");
        Write("en/Menu_General.json",
              R"({"Results_MinutesAgo":"{duration} minutes ago","OnlyEnglish":"Hello {0}"})");
        // OnlyEnglish is absent here on purpose, so that a French lookup of it has to fall back.
        Write("fr/Menu_General.json", R"({"Results_MinutesAgo":"il y a {duration} minutes"})");
        // A malformed table must not make the whole Load fail.
        Write("fr/Broken.json", "{not json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
        // half-loaded tables.
        ASSERT_TRUE(l10n.Load(dir));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load reads the file.
        std::ofstream(dir / name) << text;
    }

    std::filesystem::path dir;
    Localization l10n;
};

TEST_F(LocalizationTest, LocalesInFileOrderWithoutEntriesLackingACode) {
    ASSERT_EQ(l10n.AvailableLocales().size(), 2u);
    EXPECT_EQ(l10n.AvailableLocales()[1], (Locale{"fr", "Français", "French"}));
    EXPECT_EQ(l10n.Selected(), nullptr);
}

TEST_F(LocalizationTest, SelectedLocaleThenFallbackThenKey) {
    LocalizationArgs args{{"duration", "5"}};
    // Nothing is selected yet, so the English table answers.
    EXPECT_EQ(l10n.Get("Menu_General", "Results_MinutesAgo", args), "5 minutes ago");
    ASSERT_TRUE(l10n.SelectCode("fr"));
    EXPECT_EQ(l10n.Get("Menu_General", "Results_MinutesAgo", args), "il y a 5 minutes");
    EXPECT_EQ(l10n.Get("Menu_General", "OnlyEnglish", {{"0", "Ana"}}), "Hello Ana");
    EXPECT_EQ(l10n.Get("Menu_General", "Missing"), "Missing");
    // The key exists in Menu_General only; a lookup must not spill over into another table.
    EXPECT_FALSE(l10n.Has("Game_General", "Results_MinutesAgo"));
}

TEST_F(LocalizationTest, ChangeNotificationOnlyOnRealChange) {
    // Going from no selection to index 1 reports "fr", and selecting 1 again is silent. Index 7
    // and code "de" do not exist, so they return false and report nothing. Index 0 reports "en",
    // and the last change comes after the listener is removed.
    std::vector<std::string> seen;
    int id = l10n.AddSelectedChanged([&](const Locale& l) { seen.push_back(l.code); });
    l10n.SelectIndex(1);
    l10n.SelectIndex(1);
    EXPECT_FALSE(l10n.SelectIndex(7));
    EXPECT_FALSE(l10n.SelectCode("de"));
    l10n.SelectIndex(0);
    l10n.RemoveSelectedChanged(id);
    l10n.SelectIndex(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"fr", "en"}));
}

TEST_F(LocalizationTest, SelectedAsyncWaitsForASelection) {
    // The main scheduler is shared by the whole process, so it is cleared before this test drives
    // frames by hand.
    Scheduler::Main().Clear();
    Task<Locale> waiting = l10n.SelectedAsync();
    // The waiters get a full frame with nothing selected, which shows that the task stays pending
    // rather than completing with an empty locale.
    Scheduler::Main().BeginFrame(0.1, 0.1, 1);
    Scheduler::Main().RunFrameWaiters();
    EXPECT_FALSE(waiting.IsDone());
    l10n.SelectCode("fr");
    Scheduler::Main().BeginFrame(0.2, 0.2, 2);
    Scheduler::Main().RunFrameWaiters();
    ASSERT_TRUE(waiting.IsDone());
    EXPECT_EQ(waiting.Result().code, "fr");
    Task<Locale> ready = l10n.SelectedAsync();
    ASSERT_TRUE(ready.IsDone()) << "already selected: complete at once";
    EXPECT_EQ(ready.Result().code, "fr");
}

TEST(LocalizationFormat, VariablesAndLiteralBraces) {
    // Known names are replaced wherever they occur; unknown names and unpaired braces stay as
    // written. With "0" set to "7", "}{0}{" becomes "}7{".
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {{"{duration}h", "3h"},
                 {"{0}<sprite=5>", "7<sprite=5>"},
                 {"{unknown} {", "{unknown} {"},
                 {"}{0}{", "}7{"},
                 {"{duration}{duration}", "33"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::Format(c.pattern, {{"duration", "3"}, {"0", "7"}}), c.expected);
    }
}

TEST(LocalizationLoad, MissingFolderFailsCleanly) {
    Localization l10n;
    EXPECT_FALSE(l10n.Load("/nonexistent/i18n"));
    EXPECT_TRUE(l10n.AvailableLocales().empty());
}

TEST(LocalizationLoad, ShippedTablesLoadWithEnglishFirst) {
    Localization l10n;
    ASSERT_TRUE(l10n.Load(Localization::DefaultDirectory()));
    ASSERT_FALSE(l10n.AvailableLocales().empty());
    EXPECT_EQ(l10n.AvailableLocales().front().code, "en");
    EXPECT_EQ(l10n.Get("Menu_General", "Results_HoursAgo", {{"duration", "2"}}), "2 h ago");
    // Every locale has every key the fallback has, so no player sees a bare key.
    for (const Locale& locale : l10n.AvailableLocales()) {
        for (const char* table : {"Menu_General", "Game_General"}) {
            std::ifstream in(Localization::DefaultDirectory() / "en" /
                             (std::string(table) + ".json"));
            std::string line;
            while (std::getline(in, line)) {
                // Takes the first quoted string on a line as the key, which relies on the shipped
                // files holding one entry per line. For a line starting with two spaces and
                // "Results_HoursAgo", open is 2, close is 19 and the key is the 16 characters
                // between.
                auto open = line.find('"');
                // Without a quote, open + 1 wraps to 0 and this search finds nothing either, so
                // the line is skipped below.
                auto close = line.find('"', open + 1);
                if (open == std::string::npos || close == std::string::npos) continue;
                std::string key = line.substr(open + 1, close - open - 1);
                // Asks for the locale's own entry because Get would fall back to English and hide
                // a missing translation.
                EXPECT_TRUE(l10n.HasOwn(locale.code, table, key))
                    << locale.code << " " << table << "/" << key;
            }
        }
    }
}

}  // namespace
}  // namespace Velmora::Engine
