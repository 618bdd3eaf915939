#pragma once

#include "client/games/bubble/model/color_tally.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"

namespace Velmora::Bubble {

// The colour counts of the board (scene singleton) and the next colour for the cannon.
class ColorManager : public Engine::Component {
  public:
    static ColorManager* Instance() { return instance_.Get(); }

    void AddColor(int color) { tally_.AddColor(color); }
    // Raises OnColorRemoved when the last bubble of the colour went.
    void RemoveColor(int color);
    void ResetColors() { tally_.ResetColors(); }
    void ResetLastGenerated();
    // Rebuilds the counts from the board's pinned colour bubbles, row by row.
    void CorrectColors();
    int GenerateColor();
    int GetLargerColorGroup(int colorToIgnore) const {
        return tally_.GetLargerColorGroup(colorToIgnore);
    }
    const ColorTally& Tally() const { return tally_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    inline static Engine::SceneSingleton<ColorManager> instance_;
    ColorTally tally_;
};

}  // namespace Velmora::Bubble
