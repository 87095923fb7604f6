/*
 * Builds and drives the paged card list and makes the tiles that open it. Create has to come
 * first, since the other list methods work on the ScrollSnap it stores. Pages are then added and
 * laid out, JumpTo selects one, and Destroy removes the view. AddTile is independent of that list
 * and hands a tapped tile's number to a callback.
 */
#include "progress/badges/BadgeDetailPager.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "progress/badges/BadgeItemPresenterV2.h"

void BadgeDetailPager::Create(const engine::Prefab& listTemplate, engine::RectTransform* detailView)
{
    if (!detailView || !listTemplate)
        return;
    auto* view = engine::Instantiate(listTemplate, detailView);
    // Stored before the list is looked up, so Destroy can remove the view even when it holds no
    // ScrollSnap.
    _view = engine::Ref<engine::GameObject>(view);
    auto* list = view ? view->GetComponentInChildren<engine::ScrollSnap>(true) : nullptr;
    _list = engine::Ref<engine::ScrollSnap>(list);
    if (!list)
        return;
    engine::Ref<engine::ScrollSnap> paged{list};
    // JumpTo raises the speed to 99999; once the page change ends, 7.5 is restored for paging by
    // hand.
    _pageChangeEnd = list->pageChangeEnd().Connect([paged](int) {
        if (auto* l = paged.Get())
            l->SetTransitionSpeed(kDefaultScrollSpeed);
    });
}

engine::GameObject* BadgeDetailPager::InstantiatePage(const engine::Prefab& cardTemplate)
{
    auto* list = _list.Get();
    auto* page = engine::Instantiate(cardTemplate, list ? list->content() : nullptr);
    if (page && list)
        list->AddChild(page);
    return page;
}

void BadgeDetailPager::UpdateLayout()
{
    if (auto* list = _list.Get())
        list->UpdateLayout();
}

void BadgeDetailPager::JumpTo(int page)
{
    if (auto* list = _list.Get()) {
        list->SetTransitionSpeed(kMaxScrollSpeed);
        list->GoToScreen(page);
    }
}

void BadgeDetailPager::Destroy()
{
    // Disconnected before the view goes, so no page change reaches the handler afterwards.
    _pageChangeEnd.Disconnect();
    if (auto* view = _view.Get())
        engine::Destroy(view);
    _view = {};
    _list = {};
}

BadgeItemPresenterV2* BadgeDetailPager::AddTile(const engine::Prefab& tileTemplate,
                                                engine::Transform* container,
                                                const std::shared_ptr<BadgeData>& badge, int numberOrder,
                                                std::function<void(int)> openCard)
{
    auto* tile = engine::Instantiate<BadgeItemPresenterV2>(tileTemplate, container);
    if (!tile)
        return nullptr;
    tile->Construct(badge, numberOrder);
    if (auto* button = tile->gameObject()->GetComponent<engine::Button>()) {
        engine::Ref<BadgeItemPresenterV2> item{tile};
        button->OnClickAsObservable().TakeUntilDestroy(button).Subscribe(
            [item, openCard = std::move(openCard)](const engine::rx::Unit&) {
                // Reads the tile's number at tap time, not the one passed to AddTile.
                if (auto* t = item.Get(); t && openCard)
                    openCard(t->NumberOrder());
            });
    }
    return tile;
}
