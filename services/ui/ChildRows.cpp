/*
 * Empties a container from its last child to its first, so detaching one does not shift the
 * indices still to visit.
 */
#include "services/ui/ChildRows.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Transform.h"

void ChildRows::DestroyChildren(engine::Transform* parent)
{
    if (!parent)
        return;
    for (int i = parent->childCount(); i > 0; --i) {
        engine::GameObject* child = parent->GetChild(i - 1)->gameObject();
        child->transform()->SetParent(nullptr);
        engine::Destroy(child);
    }
}
