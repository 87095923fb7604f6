#pragma once

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"

#include <functional>
#include <memory>

namespace engine {
class RectTransform;
class ScrollSnap;
class Transform;
} // namespace engine
struct BadgeData;
class BadgeItemPresenterV2;

// The paged list of badge cards that the badge screens open over their tiles: a jump to a card
// runs at once, the trainee's own paging animates. Owned by its screen.
class BadgeDetailPager {
public:
    static constexpr float kMaxScrollSpeed = 99999;
    static constexpr float kDefaultScrollSpeed = 7.5f;

    // Makes the list from its template under the detail view.
    void Create(const engine::Prefab& listTemplate, engine::RectTransform* detailView);
    // A card from the template as the next page; none without a card of that kind.
    template <class Card>
    Card* AddCard(const engine::Prefab& cardTemplate, const std::shared_ptr<BadgeData>& badge,
                  int numberOrder)
    {
        auto* page = InstantiatePage(cardTemplate);
        auto* card = page ? page->template GetComponent<Card>() : nullptr;
        if (card)
            card->Construct(badge, numberOrder);
        return card;
    }
    void UpdateLayout();
    // Straight to the page, without a visible scroll.
    void JumpTo(int page);
    void Destroy();

    engine::ScrollSnap* List() const { return _list.Get(); }

    // A tile from the template under the container, numbered, whose tap asks for its card.
    static BadgeItemPresenterV2* AddTile(const engine::Prefab& tileTemplate, engine::Transform* container,
                                         const std::shared_ptr<BadgeData>& badge, int numberOrder,
                                         std::function<void(int)> openCard);

private:
    engine::GameObject* InstantiatePage(const engine::Prefab& cardTemplate);

    engine::Ref<engine::GameObject> _view;
    engine::Ref<engine::ScrollSnap> _list;
    engine::Connection _pageChangeEnd;
};
