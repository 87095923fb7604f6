#pragma once

#include "engine/Signal.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Raises its click when pressed and released on it while interactable and active: first the
// listeners set up in the scene (onClick), then the connected callbacks (clicked).
class Button : public Selectable, public IPointerClickHandler {
public:
    EditorEvent<>& onClick() { return _onClick; }
    Signal<>& clicked() { return _clicked; }
    // The clicks as a stream (each subscription connects to clicked()).
    rx::Observable<rx::Unit> OnClickAsObservable();

    // Raises the click as a tap would, subject to the same checks.
    void Press();

    void OnPointerClick(PointerEventData&) override;

private:
    EditorEvent<> _onClick;
    Signal<> _clicked;
};

} // namespace engine
