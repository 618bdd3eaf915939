/*
 * Fills a dropdown with the available locales and keeps it in step with the selected one. Start
 * runs Initialize as a coroutine, which shows a placeholder, waits a frame, sets the options and
 * then attaches the listeners. A choice in the list goes through OnSelectionChanged, which saves
 * and selects the locale; a change made elsewhere arrives through the listener that Listen adds
 * and removes. Option names are capitalised by decoding, upper-casing and re-encoding their first
 * UTF-8 code point.
 */
#include "client/meta/settings/language_selection_dropdown.hpp"

#include <algorithm>
#include <vector>

#include "engine/i18n/localization.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/dropdown.hpp"

namespace Velmora {

namespace {

// Decodes the first UTF-8 code point; its length in bytes, 0 when the bytes are not UTF-8.
std::size_t DecodeFirst(std::string_view text, char32_t& codePoint) {
    // Unsigned, because a plain char may be negative and would spoil the comparisons and shifts.
    // byte(0) needs a non-empty text, which CapitalizeWord ensures.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t length = byte(0) < 0x80           ? 1
                         : (byte(0) >> 5) == 0x6  ? 2
                         : (byte(0) >> 4) == 0xE  ? 3
                         : (byte(0) >> 3) == 0x1E ? 4
                                                  : 0;
    if (length == 0 || length > text.size()) return 0;
    // The mask keeps the lead byte's payload bits: for two bytes 0x7F >> 2 is 0x1F, so "é" (C3 A9)
    // gives 3, then (3 << 6) | 0x29 = 0xE9.
    codePoint = length == 1 ? byte(0) : byte(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    return length;
}

// The reverse of DecodeFirst, picking the shortest form that holds the value: 0xC9 becomes C3 89.
void Encode(char32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Upper case for the scripts the language names use: Latin (with Latin-1 and Extended-A
// letters) and Cyrillic. Anything else stays as it is.
char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // In these ranges capitals and small letters alternate, so parity tells them apart and the
    // capital is one below: 0x10D becomes 0x10C, and 0x17E becomes 0x17D.
    bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenUpper && c % 2 == 1) || (oddUpper && c % 2 == 0)) return c - 1;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

}  // namespace

std::string LanguageSelectionDropdown::CapitalizeWord(std::string_view word) {
    if (word.empty()) return {};
    char32_t first = 0;
    std::size_t length = DecodeFirst(word, first);
    if (length == 0) return std::string(word);
    std::string out;
    Encode(ToUpper(first), out);
    out.append(word.substr(length));
    return out;
}

void LanguageSelectionDropdown::Start() {
    StartCoroutine(Initialize());
}

void LanguageSelectionDropdown::OnDestroy() {
    // The locale listener captures this, so it has to go before the component does.
    Listen(false);
}

Engine::Task<> LanguageSelectionDropdown::Initialize() {
    if (!m_Dropdown) co_return;
    m_Dropdown->SetOptions({"Loading..."});
    m_Dropdown->SetInteractable(false);
    Engine::Localization& localization = Engine::Localization::Main();
    if (localization.AvailableLocales().empty()) {
        // The list stays non-interactable on this path, and no listener is attached.
        m_Dropdown->SetOptions({"No Locales Available"});
        co_return;
    }
    // Texts fall back to the first locale until one is chosen, so the list shows it then.
    co_await Engine::NextFrame();
    std::vector<std::string> options;
    for (const Engine::Locale& locale : localization.AvailableLocales()) {
        options.push_back(
            CapitalizeWord(locale.nativeName.empty() ? locale.displayName : locale.nativeName));
    }
    m_Dropdown->SetOptions(std::move(options));
    m_Dropdown->SetInteractable(true);
    // Set without notifying and before the value listener is added, so filling the list does not
    // count as a choice and store an index.
    m_Dropdown->SetValueWithoutNotify(std::max(0, localization.SelectedIndex()));
    valueListener_ =
        m_Dropdown->OnValueChanged().AddListener([this](int index) { OnSelectionChanged(index); });
    Listen(true);
}

void LanguageSelectionDropdown::Listen(bool listen) {
    Engine::Localization& localization = Engine::Localization::Main();
    // localeListener_ is 0 while nothing is registered, so repeated calls with the same argument
    // neither add a second listener nor remove one twice.
    if (listen && localeListener_ == 0) {
        localeListener_ = localization.AddSelectedChanged([this](const Engine::Locale&) {
            if (m_Dropdown) {
                m_Dropdown->SetValueWithoutNotify(Engine::Localization::Main().SelectedIndex());
            }
        });
    } else if (!listen && localeListener_ != 0) {
        localization.RemoveSelectedChanged(localeListener_);
        localeListener_ = 0;
    }
}

void LanguageSelectionDropdown::OnSelectionChanged(int index) {
    Engine::Localization& localization = Engine::Localization::Main();
    if (index < 0 || index >= static_cast<int>(localization.AvailableLocales().size())) return;
    // Muted while this method changes the locale itself, so the dropdown is not set again by its
    // own choice.
    Listen(false);
    Engine::PreferenceStore::Main().SetInt(kLocaleKey, index);
    localization.SelectIndex(index);
    Listen(true);
}

}  // namespace Velmora
