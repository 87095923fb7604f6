/*
 * Hides a view and switches off its input through its canvas group while an active sibling from
 * the list has a higher sibling index.
 */
#include "services/ui/widgets/SiblingOcclusion.h"

#include "engine/ui/CanvasGroup.h"

void SiblingOcclusion::Awake()
{
    if (!GetComponent<engine::CanvasGroup>())
        gameObject()->AddComponent<engine::CanvasGroup>();
    // Applied at once, so a view that starts out covered does not wait for its first regular
    // LateUpdate.
    LateUpdate();
}

bool SiblingOcclusion::IsCovered() const
{
    const int own = transform()->GetSiblingIndex();
    for (const auto& ref : _occluders) {
        auto* other = ref.Get();
        // Sibling indexes can only be compared under one parent.
        if (other && other->activeSelf() && other->transform()->parent() == transform()->parent() &&
            other->transform()->GetSiblingIndex() > own)
            return true;
    }
    return false;
}

void SiblingOcclusion::LateUpdate()
{
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group)
        return;
    const bool covered = IsCovered();
    group->SetAlpha(covered ? 0.0f : 1.0f);
    group->SetBlocksRaycasts(!covered);
    group->SetInteractable(!covered);
}
