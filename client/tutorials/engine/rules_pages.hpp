#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.hpp"

namespace Velmora {

// One page of a game's rules: a title, a text (keys of Menu_General) and a picture of
// coloured tiles drawn with the UI's rounded shapes.
struct RulesPage {
    std::string title;
    std::string text;
    std::vector<Engine::Color> tiles;
};

// The games' rules pages (content/tutorials/SimpleTutorials.json), each game's list made a
// prefab under its SimpleTutorial name, whose children are the pages.
class RulesPages {
  public:
    // Absent (with the reason in `error`) when the text is not a list of pages per name.
    static std::optional<std::vector<std::pair<std::string, std::vector<RulesPage>>>> Parse(
        std::string_view text, std::string& error);
    // Registers the prefabs once; a missing or damaged file is logged and registers none.
    static void Register();
};

}  // namespace Velmora
