/*
 * Outside the editor, destroys the whole object, not just this component.
 */
#include "foundation/EditorOnlyObject.h"

#include "engine/Application.h"
#include "engine/Lifetime.h"

void EditorOnlyObject::Awake()
{
    if (!engine::Application::isEditor())
        engine::Destroy(gameObject());
}
