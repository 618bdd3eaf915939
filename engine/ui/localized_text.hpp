#pragma once

#include "engine/core/component.hpp"
#include "engine/i18n/localization.hpp"

namespace Velmora::Engine {

// Keeps the Text on its object showing a localised string: set when enabled and again each
// time the selected locale changes. An empty reference leaves the text alone.
class LocalizedText : public Component {
  public:
    void SetReference(LocalizedString reference, LocalizationArgs args = {});
    const LocalizedString& Reference() const { return reference_; }
    // Writes the string into the text now.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

  private:
    LocalizedString reference_;
    LocalizationArgs args_;
    int subscription_ = 0;
};

}  // namespace Velmora::Engine
