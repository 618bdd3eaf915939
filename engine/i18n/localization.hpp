#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

struct Locale {
    std::string code;         // "en", "en-US", "fr-CA", …
    std::string nativeName;   // the culture's own name, "Français"
    std::string displayName;  // what a language list shows

    bool operator==(const Locale&) const = default;
};

// Values for the {name} variables of a string; positional variables are named "0", "1", ….
using LocalizationArgs = std::vector<std::pair<std::string, std::string>>;

// String tables per locale, read from a folder: locales.json (the available locales, in order;
// the first one is the fallback) and one JSON object per table at <code>/<Table>.json.
class Localization {
  public:
    using ChangedHandler = std::function<void(const Locale&)>;

    static Localization& Main();

    // Replaces everything loaded so far. False (and a logged reason) when locales.json is missing
    // or unreadable; a table file that cannot be read is skipped with a warning.
    bool Load(const std::filesystem::path& directory);
    // content/i18n under the source tree.
    static std::filesystem::path DefaultDirectory();

    const std::vector<Locale>& AvailableLocales() const { return locales_; }
    // nullptr until a locale is selected.
    const Locale* Selected() const;
    int SelectedIndex() const { return selected_; }
    // Selecting the current locale again notifies nobody. Out-of-range indices and unknown codes
    // are ignored (false).
    bool SelectIndex(int index);
    bool SelectCode(std::string_view code);
    void ClearSelection() { selected_ = -1; }

    // The selected locale: at once when one is selected, else once one is (checked each frame).
    Task<Locale> SelectedAsync();

    int AddSelectedChanged(ChangedHandler handler);
    void RemoveSelectedChanged(int id);

    // The string in the selected locale, else in the fallback locale, with variables replaced.
    // A missing entry returns the key itself and logs a warning.
    std::string Get(std::string_view table, std::string_view key,
                    const LocalizationArgs& args = {}) const;
    bool Has(std::string_view table, std::string_view key) const;
    // Whether that locale's own table has the key (no fallback).
    bool HasOwn(std::string_view locale, std::string_view table, std::string_view key) const;

    // Replaces {name} by its value; unknown variables and lone braces stay as written.
    static std::string Format(std::string_view pattern, const LocalizationArgs& args);

    // Adds or replaces one entry (tests and generated content).
    void Set(std::string_view locale, std::string_view table, std::string_view key,
             std::string value);
    void AddLocale(Locale locale);

  private:
    const std::string* Find(const std::string& locale, std::string_view table,
                            std::string_view key) const;

    std::vector<Locale> locales_;
    int selected_ = -1;
    // locale code -> table -> key -> text
    std::map<std::string,
             std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>>
        strings_;
    struct Registration {
        int id;
        ChangedHandler handler;
    };
    std::vector<Registration> handlers_;
    int nextId_ = 1;
};

// A reference to one entry: table plus key. Empty when no table is set.
struct LocalizedString {
    std::string table;
    std::string key;

    bool IsEmpty() const { return table.empty() || key.empty(); }
    std::string Get(const LocalizationArgs& args = {}) const {
        return Localization::Main().Get(table, key, args);
    }
};

}  // namespace Velmora::Engine
