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
    void Draw(UiDrawContext& context) override;

  private:
    std::string artName_;
};

}  // namespace Velmora::Engine
