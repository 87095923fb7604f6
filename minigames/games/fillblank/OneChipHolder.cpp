/*
 * Answers a drop on a holder by moving the new chip to the front and then having the layout push
 * out the last child.
 */
#include "minigames/games/fillblank/OneChipHolder.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/ReorderableList.h"
#include "minigames/games/fillblank/ReplacementLayoutGroup.h"

void OneChipHolder::Wire(engine::ReorderableList* list, ReplacementLayoutGroup* group)
{
    if (!list || !group)
        return;
    _added = list->OnElementAdded().Connect(
        [group = engine::Ref<ReplacementLayoutGroup>(group)](const engine::ReorderableListEventStruct& e) {
            // This must come before the layout call: the last child is pushed out, and a new chip
            // left at the end would be that child.
            if (auto* chip = e.DroppedObject.Get())
                chip->transform()->SetAsFirstSibling();
            if (auto* layout = group.Get())
                layout->OnNewChildrenInLayout();
        });
}
