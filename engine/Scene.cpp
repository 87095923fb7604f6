/*
 * Lists a scene's live roots in order, leaving out destroyed ones still held.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"

namespace engine {

// Defined here because freeing the roots needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots)
        if (r->IsAlive())
            out.push_back(r.get());
    return out;
}

} // namespace engine
