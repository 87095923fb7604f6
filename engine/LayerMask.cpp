/*
 * Passes layer name lookups and changes to the current engine; without one, lookups give -1 or an
 * empty string and a change is dropped.
 */
#include "engine/LayerMask.h"

#include "engine/Engine.h"

namespace engine {

int LayerMask::NameToLayer(const std::string& name)
{
    Engine* e = Engine::Current();
    return e ? e->NameToLayer(name) : -1;
}

std::string LayerMask::LayerToName(int layer)
{
    Engine* e = Engine::Current();
    return e ? e->LayerToName(layer) : std::string{};
}

void LayerMask::SetLayerName(int layer, std::string name)
{
    if (Engine* e = Engine::Current())
        e->SetLayerName(layer, std::move(name));
}

} // namespace engine
