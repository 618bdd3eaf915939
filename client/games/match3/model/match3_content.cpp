/*
 * Builds the whole match-3 configuration from JSON assets in one pass. Load reads the settings,
 * then the gem templates, then each listed board, and last the fall values and scoring. Templates
 * must come before boards, because boards refer to gems by name and those names are turned into
 * pointers into Templates. The first failing step puts a message in error and returns null, which
 * discards everything read so far.
 */
#include "client/games/match3/model/match3_content.hpp"

#include <nlohmann/json.hpp>

#include "engine/settings/settings_assets.hpp"

namespace Velmora::Match3 {
namespace {

using Engine::SettingsAssets;
using nlohmann::json;

// Accepts exactly two integers, x then y. On failure the output cell is left as it was, which lets
// a caller set a default beforehand.
bool ReadCell(const json& value, Cell& cell) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer()) {
        return false;
    }
    cell = {value[0].get<int>(), value[1].get<int>()};
    return true;
}

// Matching is exact, and any other text, including a misspelt kind, gives a Plain gem without an
// error.
GemKind ReadKind(const std::string& text) {
    if (text == "LineClear") return GemKind::LineClear;
    if (text == "ColorClear") return GemKind::ColorClear;
    return GemKind::Plain;
}

// Entries that are not objects are skipped, while a template without a name fails the whole read.
// Templates read before the failure stay in out, so the caller has to drop it, as Load does.
bool ReadTemplates(const json& asset, std::deque<GemTemplate>& out, std::string& error) {
    const json* gems = SettingsAssets::Field(asset, "gems");
    if (!gems || !gems->is_array()) {
        error = "gem templates: \"gems\" must be a list";
        return false;
    }
    for (const json& entry : *gems) {
        if (!entry.is_object()) continue;
        GemTemplate gem;
        gem.Name = SettingsAssets::Read(entry, "Name", "");
        gem.GemType = SettingsAssets::Read(entry, "GemType", 0);
        gem.Hp = SettingsAssets::Read(entry, "Hp", 1);
        gem.CanMove = SettingsAssets::Read(entry, "CanMove", true);
        gem.Kind = ReadKind(SettingsAssets::Read(entry, "Kind", "Plain"));
        if (const json* shapes = SettingsAssets::Field(entry, "Shapes");
            shapes && shapes->is_array()) {
            for (const json& shape : *shapes) {
                std::vector<Cell> cells;
                if (const json* list = SettingsAssets::Field(shape, "Cells");
                    list && list->is_array()) {
                    for (const json& c : *list) {
                        Cell cell;
                        // A malformed cell is dropped silently, so the shape is kept with fewer
                        // cells.
                        if (ReadCell(c, cell)) cells.push_back(cell);
                    }
                }
                gem.Shapes.emplace_back(std::move(cells),
                                        SettingsAssets::Read(shape, "CanRotate", false),
                                        SettingsAssets::Read(shape, "CanMirror", false));
            }
        }
        if (gem.Name.empty()) {
            error = "gem templates: a template without a name";
            return false;
        }
        out.push_back(std::move(gem));
    }
    return true;
}

}  // namespace

// A linear search by exact name; with duplicate names the first template wins. The pointer refers
// to an element of Templates and is valid only as long as this object.
const GemTemplate* Match3Content::FindTemplate(std::string_view name) const {
    for (const GemTemplate& gem : Templates) {
        if (gem.Name == name) return &gem;
    }
    return nullptr;
}

const BoardSettingsSO* Match3Content::FindBoard(std::string_view name) const {
    for (const BoardSettingsSO& board : Boards) {
        if (board.Name == name) return &board;
    }
    return nullptr;
}

std::unique_ptr<Match3Content> Match3Content::Load(std::string& error) {
    auto content = std::make_unique<Match3Content>();
    const auto settings = SettingsAssets::Load(kSettingsAsset);
    if (!settings) {
        error = "match-3 settings asset missing or unreadable";
        return nullptr;
    }
    const std::string templatesName = SettingsAssets::Read(*settings, "_gemTemplates", "");
    const auto templates = SettingsAssets::Load(templatesName);
    if (!templates) {
        error = "match-3 gem templates asset missing or unreadable: " + templatesName;
        return nullptr;
    }
    if (!ReadTemplates(*templates, content->Templates, error)) return nullptr;

    // Turns a list of gem names into template pointers. An absent key, or a value that is not a
    // list, counts as success and leaves out unchanged; one unknown or non-text name fails the
    // call with error set.
    auto names = [&](const json& asset, std::string_view key, std::vector<const GemTemplate*>& out,
                     const std::string& where) {
        const json* list = SettingsAssets::Field(asset, key);
        if (!list || !list->is_array()) return true;
        for (const json& name : *list) {
            const GemTemplate* gem =
                name.is_string() ? content->FindTemplate(name.get<std::string>()) : nullptr;
            if (!gem) {
                error = where + ": unknown gem template in " + std::string(key);
                return false;
            }
            out.push_back(gem);
        }
        return true;
    };

    const json* boards = SettingsAssets::Field(*settings, "_boardsAvailable");
    if (!boards || !boards->is_array() || boards->empty()) {
        error = "match-3 settings: \"_boardsAvailable\" must be a non-empty list";
        return nullptr;
    }
    for (const json& boardName : *boards) {
        if (!boardName.is_string()) {
            error = "match-3 settings: a board name is not a text";
            return nullptr;
        }
        const std::string name = boardName.get<std::string>();
        const auto asset = SettingsAssets::Load(name);
        if (!asset) {
            error = "match-3 board asset missing or unreadable: " + name;
            return nullptr;
        }
        BoardSettingsSO board;
        board.Name = name;
        board._board.Name = name;
        Cell origin{};
        // A missing or malformed origin leaves the cell at (0, 0).
        if (const json* o = SettingsAssets::Field(*asset, "origin")) ReadCell(*o, origin);
        const json* rows = SettingsAssets::Field(*asset, "rows");
        if (!rows || !rows->is_array() || rows->empty()) {
            error = name + ": \"rows\" must be a non-empty list";
            return nullptr;
        }
        // Rows are listed from the top while y grows upwards. With origin.y 0 and three rows, top
        // is 2, so row 0 lands at y 2 and row 2 at y 0.
        const int top = origin.y + static_cast<int>(rows->size()) - 1;
        for (std::size_t r = 0; r < rows->size(); ++r) {
            if (!(*rows)[r].is_string()) {
                error = name + ": a row is not a text";
                return nullptr;
            }
            const std::string row = (*rows)[r].get<std::string>();
            for (std::size_t i = 0; i < row.size(); ++i) {
                const Cell cell{origin.x + static_cast<int>(i), top - static_cast<int>(r)};
                // Tiles start without a fixed gem and spawners with an empty forced list; the
                // "placed" and "forced" sections below fill them in. Characters other than these
                // two create nothing, so rows may differ in length.
                if (row[i] == '#') board._board.Placers.push_back({cell, nullptr});
                if (row[i] == 'S') board._board.Spawners.push_back({cell, {}});
            }
        }
        if (const json* placed = SettingsAssets::Field(*asset, "placed");
            placed && placed->is_array()) {
            for (const json& entry : *placed) {
                Cell cell;
                const json* c = SettingsAssets::Field(entry, "cell");
                const GemTemplate* gem =
                    content->FindTemplate(SettingsAssets::Read(entry, "gem", ""));
                if (!c || !ReadCell(*c, cell) || !gem) {
                    error = name + ": a placed gem needs a cell and a known gem";
                    return nullptr;
                }
                // Only an existing '#' tile can take the gem. An entry for some other cell passes
                // without an error, and a later entry for the same cell replaces an earlier one.
                for (auto& tile : board._board.Placers) {
                    if (tile.cell == cell) tile.PlacedGem = gem;
                }
            }
        }
        if (const json* forced = SettingsAssets::Field(*asset, "forced");
            forced && forced->is_array()) {
            for (const json& entry : *forced) {
                Cell cell;
                const json* c = SettingsAssets::Field(entry, "cell");
                std::vector<const GemTemplate*> gems;
                if (!c || !ReadCell(*c, cell) || !names(entry, "gems", gems, name)) {
                    // A failed names call has already written a more exact message, so the general
                    // one is used only when error is still empty.
                    if (error.empty()) error = name + ": a forced list needs a cell";
                    return nullptr;
                }
                // The whole list is assigned, so a second entry for the same spawner replaces the
                // first instead of extending it.
                for (auto& tile : board._board.Spawners) {
                    if (tile.cell == cell) tile.ForceGeneration = gems;
                }
            }
        }
        if (!names(*asset, "_gemsAvailable", board._gemsAvailable, name) ||
            !names(*asset, "_bonusAvailable", board._bonusAvailable, name)) {
            return nullptr;
        }
        // Spawners draw from this list once their forced gems run out, so a board without it is
        // refused. The bonus list may be empty.
        if (board._gemsAvailable.empty()) {
            error = name + ": \"_gemsAvailable\" must not be empty";
            return nullptr;
        }
        content->Boards.push_back(std::move(board));
    }
    // The pointers must aim at the elements stored in Boards, not at the local board of the loop
    // above, which is moved from and then destroyed.
    for (const BoardSettingsSO& board : content->Boards) {
        content->Settings._boardsAvailable.push_back(&board);
    }

    content->Settings._fallSpeed = SettingsAssets::Read(*settings, "_fallSpeed", 35.0f);
    std::vector<FallCurve::Key> keys;
    if (const json* curve = SettingsAssets::Field(*settings, "_fallCurve");
        curve && curve->is_array()) {
        // Keys are passed on in file order. Without a "_fallCurve" list the curve is built from no
        // keys at all.
        for (const json& key : *curve) {
            keys.push_back({SettingsAssets::Read(key, "time", 0.0f),
                            SettingsAssets::Read(key, "value", 1.0f)});
        }
    }
    content->Settings._fallCurve = FallCurve(std::move(keys));

    // Scoring has no fallback: without this asset the load fails even though all boards were read.
    if (const auto scoring = SettingsAssets::Load(kScoringAsset)) {
        content->Scoring = Match3ScoringSettingsSO::FromAsset(*scoring);
    } else {
        error = "match-3 scoring asset missing or unreadable";
        return nullptr;
    }
    return content;
}

}  // namespace Velmora::Match3
