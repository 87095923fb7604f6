/*
 * Routes pointer clicks and scripted presses through one gated path, so both raise the click in
 * the same order.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"

#include "engine/ui/SignalStream.h"

namespace engine {

rx::Observable<rx::Unit> Button::OnClickAsObservable()
{
    return SignalStream<rx::Unit>(this, &Button::clicked);
}

void Button::Press()
{
    if (!IsActive() || !IsInteractable())
        return;
    // A scene listener may destroy this button; the reference then tests false and the second
    // signal is skipped.
    Ref<Button> self(this);
    _onClick.Invoke();
    if (self)
        _clicked.Emit();
}

void Button::OnPointerClick(PointerEventData&)
{
    Press();
}

} // namespace engine
