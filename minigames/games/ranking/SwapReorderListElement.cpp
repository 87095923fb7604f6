/*
 * Listens for drops on the list of its own object and moves the element already held there to the
 * content of the list the drop came from. The dropped element itself is not moved here.
 */
#include "minigames/games/ranking/SwapReorderListElement.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReorderableListElement.h"

void SwapReorderListElement::Start()
{
    if (!_reoderableList)
        _reoderableList = GetComponent<engine::ReorderableList>();
    if (auto* list = _reoderableList.Get())
        _dropped = list->OnElementDropped().Connect(
            [this](const engine::ReorderableListEventStruct& event) { OnElementReplacedHandler(event); });
}

void SwapReorderListElement::OnElementReplacedHandler(const engine::ReorderableListEventStruct& event)
{
    auto* list = _reoderableList.Get();
    auto* from = event.FromList.Get();
    // An element dropped back on its own list has nothing to swap with.
    if (!list || !from || from == list)
        return;
    auto* content = list->content();
    auto* back = from->content();
    if (!content || !back)
        return;
    for (int i = 0; i < content->childCount(); ++i) {
        auto* child = content->GetChild(i)->gameObject();
        // Passes over the dropped element, the drag placeholder and children that are not list
        // elements, such as decoration.
        if (child == event.DroppedObject.Get() ||
            child->name() == engine::ReorderableListElement::kPlaceholderName ||
            !child->GetComponent<engine::ReorderableListElement>())
            continue;
        // Moving the child changes the content being looped over, so the search ends with it.
        child->transform()->SetParent(back, false);
        return;
    }
}
