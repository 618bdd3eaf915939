/*
 * Checks the language dropdown in both directions: a choice in it selects the locale and stores
 * it, while a locale selected elsewhere only moves the shown value. The tests work on the global
 * Localization and PreferenceStore, so each sets the state it needs before calling Build. A last
 * table covers how a language name gets its capital.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/meta/settings/language_selection_dropdown.hpp"
#include "engine/core/game_object.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

class LanguageSelectionTest : public ::testing::Test {
  protected:
    // Loads the default locales again, since a test may have replaced the global object with an
    // empty one.
    void TearDown() override {
        Engine::Localization::Main().Load(Engine::Localization::DefaultDirectory());
    }
    // The component gets its dropdown only after it has been added, so two frames run to let it
    // fill in the options before a test looks.
    Engine::Dropdown& Build() {
        Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Canvas");
        Engine::Dropdown& dropdown = Engine::UiFactory::CreateDropdown("Languages", canvas, {});
        dropdown.GetGameObject().AddComponent<LanguageSelectionDropdown>().SetDropdown(&dropdown);
        loop_.RunFrames(2);
        return dropdown;
    }

    Testing::ClientTestLoop loop_;
};

TEST_F(LanguageSelectionTest, NoLocalesGiveOneDisabledOption) {
    Engine::Localization::Main() = Engine::Localization();
    Engine::Dropdown& dropdown = Build();
    EXPECT_EQ(dropdown.Options(), std::vector<std::string>{"No Locales Available"});
    EXPECT_FALSE(dropdown.Interactable());
}

TEST_F(LanguageSelectionTest, ListsTheLocalesAndStoresAChoiceAndFollowsOtherChanges) {
    Engine::Localization& localization = Engine::Localization::Main();
    localization.Load(Engine::Localization::DefaultDirectory());
    localization.SelectIndex(0);
    // No earlier choice may be left in the store, or it could compete with the first locale
    // selected above.
    Engine::PreferenceStore::Main().DeleteKey(LanguageSelectionDropdown::kLocaleKey);
    Engine::Dropdown& dropdown = Build();
    EXPECT_EQ(dropdown.Options(), (std::vector<std::string>{"English", "Français"}));
    EXPECT_TRUE(dropdown.Interactable());
    EXPECT_EQ(dropdown.Value(), 0);

    // Acts as the player's choice, so both the selected locale and the stored index have to
    // follow.
    dropdown.SetValue(1);
    EXPECT_EQ(localization.SelectedIndex(), 1);
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt(LanguageSelectionDropdown::kLocaleKey, -1), 1);

    // Cleared so that HasKey at the end shows whether the change from elsewhere wrote anything.
    Engine::PreferenceStore::Main().DeleteKey(LanguageSelectionDropdown::kLocaleKey);
    localization.SelectIndex(0);  // elsewhere: shown, not stored again
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_FALSE(Engine::PreferenceStore::Main().HasKey(LanguageSelectionDropdown::kLocaleKey));
}

// Works on whole code points, not bytes. In UTF-8 "é" is C3 A9 and becomes C3 89, so changing the
// first byte alone would break the text. Words without a case, already capitalised or empty come
// back unchanged.
TEST(CapitalizeWordTest, UpperCasesTheFirstCodePoint) {
    struct Case {
        const char* word;
        const char* expected;
    };
    const Case cases[] = {{"", ""},
                          {"english", "English"},
                          {"éclair", "Éclair"},
                          {"ŝi", "Ŝi"},
                          {"русский", "Русский"},
                          {"Français", "Français"},
                          {"日本語", "日本語"},
                          {"\xC3", "\xC3"}};  // a cut sequence stays as it is
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageSelectionDropdown::CapitalizeWord(c.word), c.expected) << c.word;
    }
}

}  // namespace
}  // namespace Velmora
