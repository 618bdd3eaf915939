#pragma once

#include <string>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/ui/button.hpp"

namespace Velmora::Engine {

class GameObject;
class Text;

// A choice among text options. A click opens the list above everything (its own canvas);
// choosing an option closes it and notifies when the value changed; a click outside closes it.
class Dropdown : public Selectable, public PointerClickHandler {
  public:
    const std::vector<std::string>& Options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();
    int Value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    UiAction<int>& OnValueChanged() { return onValueChanged_; }
    void SetCaption(Text* caption) {
        caption_ = caption;
        ShowCaption();
    }

    // Option rows: height in canvas units, colours of the list.
    void SetRowHeight(float height) { rowHeight_ = height; }
    void SetListColors(Color background, Color text) {
        listBackground_ = background;
        listText_ = text;
    }

    bool IsExpanded() const { return list_.IsAlive(); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& data) override;
    void OnDisable() override;

  private:
    void ShowCaption();
    std::vector<std::string> options_;
    int value_ = 0;
    Text* caption_ = nullptr;
    float rowHeight_ = 90.0f;
    Color listBackground_{0.16f, 0.17f, 0.25f, 1.0f};
    Color listText_ = Color::White();
    ObjectRef<GameObject> list_;
    UiAction<int> onValueChanged_;
};

}  // namespace Velmora::Engine
