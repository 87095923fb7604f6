#pragma once

#include "engine/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Text;
class Image;

// A choice among options. A tap opens the list (shown event with true), choosing closes it
// (shown with false); a change of the selected index, by code or by choice, raises the value
// change. The caption shows the selected option.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    const std::vector<OptionData>& options() const { return _options; }
    void AddOptions(const std::vector<OptionData>& o);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int value() const { return _value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    Text* captionText() const { return _caption.Get(); }
    void SetCaptionText(Text* t);
    void RefreshShownValue();

    bool isExpanded() const { return _expanded; }
    void Show();
    void Hide();
    // Picks an option while the list is open (the driver's choice), closing it.
    void Choose(int index);

    EditorEvent<int>& onValueChanged() { return _onValueChanged; }
    Signal<int>& valueChanged() { return _valueChanged; }
    Signal<bool>& shown() { return _shown; }

    void OnPointerClick(PointerEventData&) override;

private:
    void Set(int index, bool notify);

    std::vector<OptionData> _options;
    int _value{0};
    Ref<Text> _caption;
    bool _expanded{false};
    EditorEvent<int> _onValueChanged;
    Signal<int> _valueChanged;
    Signal<bool> _shown;
};

} // namespace engine
