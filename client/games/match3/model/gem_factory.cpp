/*
 * Maps a template's kind to the matching gem class, so code that sees GemKind::LineClear may
 * downcast to LineClear.
 */
#include "client/games/match3/model/gem_factory.hpp"

#include "client/games/match3/model/color_clear.hpp"
#include "client/games/match3/model/line_clear.hpp"

namespace Velmora::Match3 {

std::unique_ptr<Gem> CreateGem(std::int64_t id, const GemTemplate& gemTemplate, Vector2 position) {
    switch (gemTemplate.Kind) {
        case GemKind::LineClear:
            return std::make_unique<LineClear>(id, gemTemplate, position);
        case GemKind::ColorClear:
            return std::make_unique<ColorClear>(id, gemTemplate, position);
        case GemKind::Plain:
            break;
    }
    // Plain gems land here, as would a kind the switch does not list.
    return std::make_unique<Gem>(id, gemTemplate, position);
}

}  // namespace Velmora::Match3
