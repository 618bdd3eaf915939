#pragma once

#include <string>

#include "engine/ui/graphic.hpp"

namespace Velmora::Engine {

// A UI element showing one of our SVG pictures (SvgArt) over its rectangle. The picture is
// made when the element is first drawn, at its size on screen, so a run that draws nothing
// renders no SVG. When the art cannot be drawn the element shows nothing and what is under
// it (a plain panel) stays the look.
class SvgImage : public Graphic {
  public:
    SvgImage() { raycastTarget_ = false; }
    const std::string& ArtName() const { return artName_; }
    void SetArtName(std::string name) { artName_ = std::move(name); }
    // Drawn in nine pieces: corners of this many canvas units keep their size and only the
    // edges and the middle stretch (a frame of any width). 0: the picture is stretched whole.
    void SetSliceBorder(float units) { sliceBorder_ = units; }
    float SliceBorder() const { return sliceBorder_; }
    void Draw(UiDrawContext& context) override;

  private:
    std::string artName_;
    float sliceBorder_ = 0.0f;
};

}  // namespace Velmora::Engine
