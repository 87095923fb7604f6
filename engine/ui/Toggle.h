#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Observable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control. A tap flips it while interactable; in a group that does not allow
// switching off, a tap on the toggle that is on does nothing.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return _isOn; }
    // Raises the value change (scene listeners, then connected callbacks) when the value changes.
    void SetIsOn(bool);
    void SetIsOnWithoutNotify(bool);

    ToggleGroup* group() const { return _group.Get(); }
    void SetGroup(ToggleGroup*);
    // The check mark; headless it is only recorded.
    Graphic* graphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* g);

    EditorEvent<bool>& onValueChanged() { return _onValueChanged; }
    Signal<bool>& valueChanged() { return _valueChanged; }
    // Value changes from subscription on; the current value is not replayed.
    rx::Observable<bool> OnValueChangedAsObservable();

    void OnPointerClick(PointerEventData&) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(bool value, bool notify);

    bool _isOn{false};
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
    EditorEvent<bool> _onValueChanged;
    Signal<bool> _valueChanged;
};

} // namespace engine
