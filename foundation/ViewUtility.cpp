/*
 * Sets a graphic's colour at once or through a tween that starts from the colour it has at the
 * call.
 */
#include "foundation/ViewUtility.h"

#include "engine/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

void ViewUtility::ColorTo(engine::Graphic* graphic, engine::GameObject* target, const engine::Color& to,
                          float time)
{
    if (!graphic)
        return;
    if (time <= 0) {
        graphic->SetColor(to);
        return;
    }
    // The callback holds this handle instead of the raw pointer, because the tween belongs to the
    // target and the graphic may be destroyed first.
    engine::Ref<engine::Graphic> ref{graphic};
    engine::tween::TweenOptions options;
    options.time = time;
    engine::tween::Tween::Value<engine::Color>(target, graphic->color(), to, options,
                                               [ref](const engine::Color& c) {
                                                   if (ref)
                                                       ref->SetColor(c);
                                               });
}
