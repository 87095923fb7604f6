#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"

// Binds a button's clicks to a method of a component until the component is destroyed; the
// call never reaches a component that is gone.
template <class C> void BindClick(engine::Button* button, C* owner, void (C::*method)())
{
    if (!button || !owner)
        return;
    engine::Ref<C> self{owner};
    button->OnClickAsObservable().TakeUntilDestroy(owner).Subscribe([self, method](const engine::rx::Unit&) {
        if (C* o = self.Get())
            (o->*method)();
    });
}
