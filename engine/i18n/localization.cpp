/*
 * Loads string tables from JSON into nested maps and looks texts up by locale, table and key. Load
 * fills the locale list and the maps; the selection is an index into that list, and lookups try
 * the selected locale before the first listed one. Selecting another locale runs the registered
 * handlers synchronously, while SelectedAsync polls for a selection instead. Text found by Get
 * passes through Format, which fills in the variables.
 */
#include "engine/i18n/localization.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/tasks/awaitables.hpp"

namespace Velmora::Engine {
namespace {

// Parses with exceptions turned off, so malformed JSON comes back as a discarded value and ends as
// nullopt, just like a file that cannot be opened.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

// A missing key and a value that is not a string both give an empty string, which Load uses to
// reject entries without a code.
std::string TextOf(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Localization& Localization::Main() {
    static Localization instance;
    return instance;
}

std::filesystem::path Localization::DefaultDirectory() {
    return std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "i18n";
}

bool Localization::Load(const std::filesystem::path& directory) {
    // Clearing comes first, so a failed load leaves no locales, strings or selection. Handlers
    // stay registered and are not told about the reset.
    locales_.clear();
    strings_.clear();
    selected_ = -1;
    auto list = ReadJson(directory / "locales.json");
    if (!list || !list->is_array()) {
        Log::Error("cannot read the locale list " + (directory / "locales.json").string());
        return false;
    }
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) continue;
        Locale locale{TextOf(entry, "code"), TextOf(entry, "native"), TextOf(entry, "display")};
        if (locale.code.empty()) continue;
        locales_.push_back(locale);
        std::error_code error;
        std::filesystem::path folder = directory / locale.code;
        // A locale without a folder stays listed and selectable; its lookups then use the fallback
        // locale.
        if (!std::filesystem::is_directory(folder, error)) continue;
        for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
            if (file.path().extension() != ".json") continue;
            auto table = ReadJson(file.path());
            if (!table || !table->is_object()) {
                Log::Warning("skipping the unreadable string table " + file.path().string());
                continue;
            }
            // The file name without its extension names the table: fr/Menu.json fills table "Menu"
            // of locale "fr".
            auto& target = strings_[locale.code][file.path().stem().string()];
            for (const auto& [key, value] : table->items()) {
                if (value.is_string()) target[key] = value.get<std::string>();
            }
        }
    }
    return true;
}

const Locale* Localization::Selected() const {
    return selected_ >= 0 && selected_ < static_cast<int>(locales_.size()) ? &locales_[selected_]
                                                                           : nullptr;
}

bool Localization::SelectIndex(int index) {
    if (index < 0 || index >= static_cast<int>(locales_.size())) return false;
    if (index == selected_) return true;
    selected_ = index;
    // Handlers get this copy, and the loop walks a snapshot of ids, because a handler may change
    // the locale list or the registrations. Each id is looked up again before its call: one
    // removed meanwhile is skipped, and one added meanwhile is not called for this change.
    Locale selected = locales_[index];
    std::vector<int> ids;
    for (const Registration& r : handlers_) ids.push_back(r.id);
    for (int id : ids) {
        for (const Registration& r : handlers_) {
            if (r.id != id) continue;
            // The copy keeps the callable alive if it unregisters itself while running.
            ChangedHandler handler = r.handler;
            handler(selected);
            break;
        }
    }
    return true;
}

bool Localization::SelectCode(std::string_view code) {
    for (std::size_t i = 0; i < locales_.size(); ++i) {
        if (locales_[i].code == code) return SelectIndex(static_cast<int>(i));
    }
    return false;
}

Task<Locale> Localization::SelectedAsync() {
    if (const Locale* selected = Selected()) co_return *selected;
    // The pointer is fetched again after the wait and the locale is returned by value, so the
    // caller holds nothing that a later Load could invalidate.
    co_await Until([this] { return Selected() != nullptr; });
    co_return *Selected();
}

int Localization::AddSelectedChanged(ChangedHandler handler) {
    int id = nextId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

void Localization::RemoveSelectedChanged(int id) {
    std::erase_if(handlers_, [id](const Registration& r) { return r.id == id; });
}

// Uses find at each level, so a failed lookup adds no empty maps. The result points into the
// stored tables and does not outlive a Load.
const std::string* Localization::Find(const std::string& locale, std::string_view table,
                                      std::string_view key) const {
    auto byLocale = strings_.find(locale);
    if (byLocale == strings_.end()) return nullptr;
    auto byTable = byLocale->second.find(table);
    if (byTable == byLocale->second.end()) return nullptr;
    auto entry = byTable->second.find(key);
    return entry == byTable->second.end() ? nullptr : &entry->second;
}

bool Localization::Has(std::string_view table, std::string_view key) const {
    if (const Locale* selected = Selected(); selected && Find(selected->code, table, key))
        return true;
    return !locales_.empty() && Find(locales_.front().code, table, key);
}

bool Localization::HasOwn(std::string_view locale, std::string_view table,
                          std::string_view key) const {
    return Find(std::string(locale), table, key) != nullptr;
}

std::string Localization::Get(std::string_view table, std::string_view key,
                              const LocalizationArgs& args) const {
    const std::string* text = nullptr;
    if (const Locale* selected = Selected()) text = Find(selected->code, table, key);
    if (!text && !locales_.empty()) text = Find(locales_.front().code, table, key);
    if (!text) {
        Log::Warning("no string for " + std::string(table) + "/" + std::string(key));
        return std::string(key);
    }
    return Format(*text, args);
}

// Scans left to right and never rescans inserted values. "Hi {name}!" with name = "Bo" gives "Hi
// Bo!". For an unknown name only the opening brace is copied before the scan goes on, so in "{a
// {b}" the inner {b} is still replaced.
std::string Localization::Format(std::string_view pattern, const LocalizationArgs& args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos) {
                std::string_view name = pattern.substr(i + 1, close - i - 1);
                auto it = std::find_if(args.begin(), args.end(),
                                       [&](const auto& arg) { return arg.first == name; });
                if (it != args.end()) {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += pattern[i++];
    }
    return out;
}

// Creates the locale and table maps when absent, but does not add the locale to the selectable
// list; AddLocale does that.
void Localization::Set(std::string_view locale, std::string_view table, std::string_view key,
                       std::string value) {
    strings_[std::string(locale)][std::string(table)][std::string(key)] = std::move(value);
}

// Appending keeps the selected index right; on an empty list the new locale becomes the fallback.
void Localization::AddLocale(Locale locale) {
    locales_.push_back(std::move(locale));
}

}  // namespace Velmora::Engine
