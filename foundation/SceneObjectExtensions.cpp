/*
 * Sets a render layer on a whole object tree by recursion, the parent before its children; a null
 * transform changes nothing.
 */
#include "foundation/SceneObjectExtensions.h"

#include "engine/GameObject.h"
#include "engine/LayerMask.h"

void SceneObjectExtensions::ChangeLayersRecursively(engine::Transform* transform, const std::string& name)
{
    if (!transform)
        return;
    transform->gameObject()->SetLayer(engine::LayerMask::NameToLayer(name));
    for (int i = 0; i < transform->childCount(); ++i)
        ChangeLayersRecursively(transform->GetChild(i), name);
}
