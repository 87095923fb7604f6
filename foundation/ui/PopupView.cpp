/*
 * Switches a panel on and off through the active flag of its content object. Show and Hide first
 * go through IsShown, which finds or creates that object, so no set-up call is needed, and their
 * events fire only on a real change.
 */
#include "foundation/ui/PopupView.h"

#include "engine/Lifetime.h"

namespace ZarvoHelper::UI {

void PopupView::FindContent()
{
    if (content)
        return;
    if (engine::Transform* child = transform()->Find("Content"))
        content = child->gameObject();
    else
        content = engine::GameObject::Create("Content", transform());
}

bool PopupView::IsShown()
{
    FindContent();
    return content->activeSelf();
}

void PopupView::Show()
{
    if (IsShown())
        return;
    content->SetActive(true);
    onShow.Invoke();
}

void PopupView::Hide()
{
    if (IsHidden())
        return;
    content->SetActive(false);
    onHide.Invoke();
}

void PopupView::ShowOnlyMe()
{
    // The list is complete before any onShow or onHide handler runs, and an entry that has become
    // empty by its turn is skipped.
    std::vector<engine::Ref<PopupView>> popups;
    for (PopupView* p : engine::FindObjectsOfType<PopupView>())
        popups.emplace_back(p);
    for (auto& p : popups) {
        if (!p)
            continue;
        if (p.Get() == this)
            p->Show();
        else
            p->Hide();
    }
}

} // namespace ZarvoHelper::UI
