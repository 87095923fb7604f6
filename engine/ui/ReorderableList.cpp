/*
 * Finds the rectangle that holds a list's elements and gives its children the component that makes
 * them draggable.
 */
#include "engine/ui/ReorderableList.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReorderableListElement.h"

namespace engine {

RectTransform* ReorderableList::content() const
{
    if (auto* c = _content.Get())
        return c;
    return dynamic_cast<RectTransform*>(transform());
}

void ReorderableList::SetContent(RectTransform* c)
{
    _content = c;
    Refresh();
}

bool ReorderableList::IsEmpty() const
{
    auto* c = content();
    return !c || c->childCount() == 0;
}

void ReorderableList::Refresh()
{
    auto* c = content();
    if (!c)
        return;
    for (int i = 0; i < c->childCount(); ++i) {
        GameObject* child = c->GetChild(i)->gameObject();
        // During a drag the placeholder sits among the children and must not become an element
        // itself. The component check lets Refresh run again without adding duplicates.
        if (child->name() != ReorderableListElement::kPlaceholderName && !child->GetComponent<ReorderableListElement>())
            child->AddComponent<ReorderableListElement>();
    }
}

} // namespace engine
