/*
 * Turns the JSON settings assets into one owned object graph that the board model plays from. Load
 * reads the gem templates first, then the boards, which resolve gem names to pointers into that
 * template list, then the fall settings and the scoring table. Templates and boards sit in deques,
 * where appending leaves existing elements in place, so these pointers hold as long as the content
 * object does. The helpers answer false with a message in error, and the first failure ends the
 * load. More boards can be added later through the same board reader.
 */
#include "client/games/match3/model/match3_content.hpp"

#include <nlohmann/json.hpp>

#include "engine/settings/settings_assets.hpp"

namespace Velmora::Match3 {
namespace {

using Engine::SettingsAssets;
using nlohmann::json;

// Accepts exactly two integers, x then y, so [3, 4] gives x 3 and y 4, while [3] or [3, 4.5] is
// refused. On refusal the cell is left untouched, which lets a caller keep a default.
bool ReadCell(const json& value, Cell& cell) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer()) {
        return false;
    }
    cell = {value[0].get<int>(), value[1].get<int>()};
    return true;
}

// An unknown text falls back to Plain instead of failing the load.
GemKind ReadKind(const std::string& text) {
    if (text == "LineClear") return GemKind::LineClear;
    if (text == "ColorClear") return GemKind::ColorClear;
    return GemKind::Plain;
}

bool ReadTemplates(const json& asset, std::deque<GemTemplate>& out, std::string& error) {
    const json* gems = SettingsAssets::Field(asset, "gems");
    if (!gems || !gems->is_array()) {
        error = "gem templates: \"gems\" must be a list";
        return false;
    }
    for (const json& entry : *gems) {
        // An entry that is not an object is passed over, unlike a template without a name, which
        // fails the whole load.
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
                        // A malformed cell is dropped from its shape without an error, and the
                        // shape is kept with the cells that remain.
                        if (ReadCell(c, cell)) cells.push_back(cell);
                    }
                }
                gem.Shapes.emplace_back(std::move(cells),
                                        SettingsAssets::Read(shape, "CanRotate", false),
                                        SettingsAssets::Read(shape, "CanMirror", false));
            }
        }
        // Boards refer to templates by name only, so one without a name could not be listed by
        // them.
        if (gem.Name.empty()) {
            error = "gem templates: a template without a name";
            return false;
        }
        out.push_back(std::move(gem));
    }
    return true;
}

// Appends the templates a list of names under key refers to; an absent list is empty.
bool ReadTemplateNames(const Match3Content& content, const json& asset, std::string_view key,
                       std::vector<const GemTemplate*>& out, const std::string& where,
                       std::string& error) {
    const json* list = SettingsAssets::Field(asset, key);
    // Succeeds with out untouched, so a caller that requires a list has to test for emptiness
    // itself, as ReadGemLists does.
    if (!list || !list->is_array()) return true;
    // Order and repeats are kept: a name listed twice gives the same pointer twice.
    for (const json& name : *list) {
        const GemTemplate* gem =
            name.is_string() ? content.FindTemplate(name.get<std::string>()) : nullptr;
        if (!gem) {
            error = where + ": unknown gem template in " + std::string(key);
            return false;
        }
        out.push_back(gem);
    }
    return true;
}

// "rows", top row first, from "origin" (the cell of the bottom row's first character).
bool ReadRows(const json& asset, BoardSettingsSO& board, std::string& error) {
    const std::string& name = board.Name;
    Cell origin{};
    if (const json* o = SettingsAssets::Field(asset, "origin")) ReadCell(*o, origin);
    const json* rows = SettingsAssets::Field(asset, "rows");
    if (!rows || !rows->is_array() || rows->empty()) {
        error = name + ": \"rows\" must be a non-empty list";
        return false;
    }
    // Rows are written top down while y grows upwards. With origin y 2 and three rows, top is 4:
    // row 0 lands on y 4 and row 2 on y 2, the origin's own row.
    const int top = origin.y + static_cast<int>(rows->size()) - 1;
    for (std::size_t r = 0; r < rows->size(); ++r) {
        if (!(*rows)[r].is_string()) {
            error = name + ": a row is not a text";
            return false;
        }
        const std::string row = (*rows)[r].get<std::string>();
        for (std::size_t i = 0; i < row.size(); ++i) {
            const Cell cell{origin.x + static_cast<int>(i), top - static_cast<int>(r)};
            // Tiles start without a placed gem or forced list; ReadPlaced and ReadForced fill
            // these in later. Any character other than '#' and 'S' makes no tile but still takes
            // up a column.
            if (row[i] == '#') board._board.Placers.push_back({cell, nullptr});
            if (row[i] == 'S') board._board.Spawners.push_back({cell, {}});
        }
    }
    return true;
}

// "placed": gems that stand on given cells when the board is built.
bool ReadPlaced(const Match3Content& content, const json& asset, BoardSettingsSO& board,
                std::string& error) {
    const json* placed = SettingsAssets::Field(asset, "placed");
    if (!placed || !placed->is_array()) return true;
    for (const json& entry : *placed) {
        Cell cell;
        const json* c = SettingsAssets::Field(entry, "cell");
        const GemTemplate* gem = content.FindTemplate(SettingsAssets::Read(entry, "gem", ""));
        if (!c || !ReadCell(*c, cell) || !gem) {
            error = board.Name + ": a placed gem needs a cell and a known gem";
            return false;
        }
        // Only tiles made from a '#' can receive the gem: a cell without one changes nothing and
        // raises no error. If two entries name the same cell, the later one wins.
        for (auto& tile : board._board.Placers) {
            if (tile.cell == cell) tile.PlacedGem = gem;
        }
    }
    return true;
}

// "forced": the gems given spawners drop first, in order.
bool ReadForced(const Match3Content& content, const json& asset, BoardSettingsSO& board,
                std::string& error) {
    const json* forced = SettingsAssets::Field(asset, "forced");
    if (!forced || !forced->is_array()) return true;
    for (const json& entry : *forced) {
        Cell cell;
        const json* c = SettingsAssets::Field(entry, "cell");
        std::vector<const GemTemplate*> gems;
        if (!c || !ReadCell(*c, cell) ||
            !ReadTemplateNames(content, entry, "gems", gems, board.Name, error)) {
            // ReadTemplateNames may have reported an unknown gem already, and that more precise
            // message is kept.
            if (error.empty()) error = board.Name + ": a forced list needs a cell";
            return false;
        }
        for (auto& tile : board._board.Spawners) {
            // Replaces the spawner's list, so a second entry for the same cell does not add to the
            // first.
            if (tile.cell == cell) tile.ForceGeneration = gems;
        }
    }
    return true;
}

// "_gemsAvailable" (not empty) and "_bonusAvailable".
bool ReadGemLists(const Match3Content& content, const json& asset, BoardSettingsSO& board,
                  std::string& error) {
    if (!ReadTemplateNames(content, asset, "_gemsAvailable", board._gemsAvailable, board.Name,
                           error) ||
        !ReadTemplateNames(content, asset, "_bonusAvailable", board._bonusAvailable, board.Name,
                           error)) {
        return false;
    }
    if (board._gemsAvailable.empty()) {
        error = board.Name + ": \"_gemsAvailable\" must not be empty";
        return false;
    }
    return true;
}

// Builds the board in a local and appends it only once every part has been read, so a failure
// leaves content without a half-read board. The templates must be loaded before this runs.
bool ReadBoard(Match3Content& content, const json& boardName, std::string& error) {
    if (!boardName.is_string()) {
        error = "match-3 settings: a board name is not a text";
        return false;
    }
    const std::string name = boardName.get<std::string>();
    const auto asset = SettingsAssets::Load(name);
    if (!asset) {
        error = "match-3 board asset missing or unreadable: " + name;
        return false;
    }
    BoardSettingsSO board;
    board.Name = name;
    board._board.Name = name;
    // Rows come first because the placed and forced steps only edit tiles that the rows have
    // created.
    if (!ReadRows(*asset, board, error) || !ReadPlaced(content, *asset, board, error) ||
        !ReadForced(content, *asset, board, error) ||
        !ReadGemLists(content, *asset, board, error)) {
        return false;
    }
    content.Boards.push_back(std::move(board));
    return true;
}

bool ReadBoards(const json& settings, Match3Content& content, std::string& error) {
    const json* boards = SettingsAssets::Field(settings, "_boardsAvailable");
    if (!boards || !boards->is_array() || boards->empty()) {
        error = "match-3 settings: \"_boardsAvailable\" must be a non-empty list";
        return false;
    }
    for (const json& boardName : *boards) {
        if (!ReadBoard(content, boardName, error)) return false;
    }
    // Runs after all listed boards are stored, and registers each one for drawing. A name listed
    // twice is read twice and gets two entries.
    for (const BoardSettingsSO& board : content.Boards) {
        content.Settings._boardsAvailable.push_back(&board);
    }
    return true;
}

// Cannot fail: a missing speed becomes 35, and a missing curve passes an empty key list to
// FallCurve. A key without a time counts as 0, one without a value as 1.
void ReadFall(const json& settings, Match3SettingsSO& out) {
    out._fallSpeed = SettingsAssets::Read(settings, "_fallSpeed", 35.0f);
    std::vector<FallCurve::Key> keys;
    if (const json* curve = SettingsAssets::Field(settings, "_fallCurve");
        curve && curve->is_array()) {
        for (const json& key : *curve) {
            keys.push_back({SettingsAssets::Read(key, "time", 0.0f),
                            SettingsAssets::Read(key, "value", 1.0f)});
        }
    }
    out._fallCurve = FallCurve(std::move(keys));
}

}  // namespace

// Linear search by exact name; with duplicate names the first template read wins.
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

// The new board goes into Boards but not into Settings._boardsAvailable, which is what keeps it
// out of the draw. Boards handed out earlier keep their addresses.
const BoardSettingsSO* Match3Content::LoadExtraBoard(std::string_view name, std::string& error) {
    if (const BoardSettingsSO* known = FindBoard(name)) return known;
    if (!ReadBoard(*this, json(std::string(name)), error)) return nullptr;
    // ReadBoard appends as its last step on success, so the last element is the board just read.
    return &Boards.back();
}

// Any failure returns null and frees what was read so far, so a caller never receives partial
// content.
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
    // Must come before ReadBoards, which looks up each gem name among these templates and fails on
    // one it cannot find.
    if (!ReadTemplates(*templates, content->Templates, error)) return nullptr;
    if (!ReadBoards(*settings, *content, error)) return nullptr;
    ReadFall(*settings, content->Settings);
    const auto scoring = SettingsAssets::Load(kScoringAsset);
    if (!scoring) {
        error = "match-3 scoring asset missing or unreadable";
        return nullptr;
    }
    content->Scoring = Match3ScoringSettingsSO::FromAsset(*scoring);
    return content;
}

}  // namespace Velmora::Match3
