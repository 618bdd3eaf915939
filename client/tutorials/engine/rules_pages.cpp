/*
 * Reads lists of rules pages from a JSON file and registers one prefab per list. Register loads
 * the text and hands it to Parse, which gives up at the first bad entry, so one bad page keeps
 * every list from being registered. The pages themselves are laid out later, when a prefab is
 * built, and their texts are looked up at that moment.
 */
#include "client/tutorials/engine/rules_pages.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/settings/content_name.hpp"
#include "engine/settings/content_root.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {
namespace {

namespace UiFactory = Engine::UiFactory;
using Pages = std::vector<std::pair<std::string, std::vector<RulesPage>>>;

constexpr float kTileSize = 110.0f;
constexpr float kTileGap = 24.0f;

// Takes exactly "#" and six hex digits: "#ff8000" gives red 1, green 128/255 (about 0.5) and blue
// 0. Alpha stays 1.
std::optional<Engine::Color> ReadColor(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string hex = value.get<std::string>();
    if (hex.size() != 7 || hex[0] != '#') return std::nullopt;
    Engine::Color color{0, 0, 0, 1};
    float* channels[] = {&color.r, &color.g, &color.b};
    for (int i = 0; i < 3; ++i) {
        const std::string pair = hex.substr(1 + 2 * i, 2);
        // Both characters are checked first because stoi alone would take "+f", read "fg" as 15
        // and throw on "zz".
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        *channels[i] = static_cast<float>(std::stoi(pair, nullptr, 16)) / 255.0f;
    }
    return color;
}

// A key without an entry is shown as it stands, so the file may also hold plain text.
std::string Shown(const std::string& key) {
    Engine::Localization& texts = Engine::Localization::Main();
    return texts.Has("Menu_General", key) ? texts.Get("Menu_General", key) : key;
}

// Splits the page by height: the title takes the top 18%, the tiles lie between 45% and 80%, and
// the wrapped text fills the lower 42%.
void BuildPage(Engine::GameObject& root, const RulesPage& page, int number) {
    const Engine::UiTheme& theme = UiFactory::Theme();
    Engine::GameObject& object = UiFactory::CreateRect("Page" + std::to_string(number), root);
    UiFactory::Span(object, {0, 0}, {1, 1});
    Engine::Text& title = UiFactory::CreateText("Title", object, Shown(page.title), 52, theme.text);
    UiFactory::Span(title.GetGameObject(), {0, 0.82f}, {1, 1});
    Engine::GameObject& tiles = UiFactory::CreateRect("Picture", object);
    UiFactory::Span(tiles, {0, 0.45f}, {1, 0.8f});
    // The last tile has no gap after it: three tiles give 3 * 134 - 24 = 378. Their centres then
    // fall at -134, 0 and 134, which centres the row. With no tiles the value is unused, as the
    // loop does not run.
    const float width = static_cast<float>(page.tiles.size()) * (kTileSize + kTileGap) - kTileGap;
    for (std::size_t i = 0; i < page.tiles.size(); ++i) {
        Engine::Image& tile = UiFactory::CreatePanel("Tile", tiles, page.tiles[i], 24.0f);
        auto* rect = tile.GetGameObject().GetComponent<Engine::RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({kTileSize, kTileSize});
        rect->SetAnchoredPosition(
            {-width * 0.5f + kTileSize * 0.5f + static_cast<float>(i) * (kTileSize + kTileGap), 0});
        tile.SetRaycastTarget(false);
    }
    Engine::Text& text = UiFactory::CreateText("Text", object, Shown(page.text), 36, theme.text);
    text.SetWrap(true);
    UiFactory::Span(text.GetGameObject(), {0, 0}, {1, 0.42f}, {20, 0}, {20, 0});
}

}  // namespace

std::optional<Pages> RulesPages::Parse(std::string_view text, std::string& error) {
    // With exceptions turned off, broken syntax yields a discarded value, which is not an object
    // and so ends in the error below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        error = "not an object of page lists";
        return std::nullopt;
    }
    Pages pages;
    // The default json object is a sorted map, so the lists come in key order, not in the order of
    // the file.
    for (const auto& [name, list] : json.items()) {
        if (!list.is_array()) {
            error = "\"" + name + "\" is not a list of pages";
            return std::nullopt;
        }
        std::vector<RulesPage> read;
        for (const nlohmann::json& entry : list) {
            const auto title = entry.find("title");
            const auto body = entry.find("text");
            // On an entry that is not an object, find returns end() instead of throwing. The tests
            // run left to right, so neither iterator is read before it is known to be valid.
            if (!entry.is_object() || title == entry.end() || !title->is_string() ||
                body == entry.end() || !body->is_string()) {
                error = "a page of \"" + name + "\" needs a title and a text";
                return std::nullopt;
            }
            RulesPage page{title->get<std::string>(), body->get<std::string>(), {}};
            // Tiles are optional, and a value that is not a list is passed over; a bad colour
            // inside a list fails the whole text.
            if (const auto tiles = entry.find("tiles"); tiles != entry.end() && tiles->is_array()) {
                for (const nlohmann::json& tile : *tiles) {
                    const auto color = ReadColor(tile);
                    if (!color) {
                        error = "a tile of \"" + name + "\" is not a #rrggbb colour";
                        return std::nullopt;
                    }
                    page.tiles.push_back(*color);
                }
            }
            read.push_back(std::move(page));
        }
        pages.emplace_back(name, std::move(read));
    }
    return pages;
}

void RulesPages::Register() {
    static bool registered = false;
    if (registered) return;
    // Set before the file is read, so a failed load is not tried again by later calls.
    registered = true;
    const auto file = Engine::ContentName::Resolve(Engine::ContentRoot::Get() / "tutorials",
                                                   "SimpleTutorials", ".json");
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    // A file that was not opened also gives an empty text, so is_open is what tells it from an
    // empty file, which Parse rejects with its own reason.
    const auto pages = in.is_open() ? Parse(text, error) : std::nullopt;
    if (!pages) {
        // Parse fills the error on each of its failures, so an empty one means that no file was
        // opened.
        Engine::Log::Error("Rules pages not read: " + (error.empty() ? "no file" : error));
        return;
    }
    for (const auto& [name, list] : *pages) {
        // The list is captured by copy because the parsed pages are gone once Register returns,
        // while the prefab is built later.
        Engine::PrefabRegistry::Register(name, [list](Engine::GameObject& root) {
            if (!root.GetComponent<Engine::RectTransform>())
                root.AddComponent<Engine::RectTransform>();
            UiFactory::Span(root, {0, 0}, {1, 1});
            int number = 1;
            for (const RulesPage& page : list) BuildPage(root, page, number++);
        });
    }
}

}  // namespace Velmora
