/*
 * Plays the ranking game in which items move from unsorted slots into numbered boxes, with no
 * submit button. Each drop into a box schedules one check a few frames later, and when every box
 * holds an item DoSubmit judges them, closes the lists and queues the next question.
 * ResetRankingItem then returns the items to their slots. Slots and items are paired by index, and
 * _judged and _checkPending keep drops from being judged twice.
 */
#include "minigames/games/ranking/RankingBPresenter.h"

#include "engine/GameObject.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/ReorderableListElement.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "model/records/GameData.h"
#include "model/records/QnARanking.h"

#include <algorithm>

namespace {

// The item a one-item list holds, the drag placeholder left out.
RankingItem* HeldItem(engine::ReorderableList* list)
{
    auto* content = list ? list->content() : nullptr;
    if (!content)
        return nullptr;
    for (int i = 0; i < content->childCount(); ++i) {
        auto* child = content->GetChild(i)->gameObject();
        // An object waiting to be destroyed is still a child for a while, so it is passed over
        // like the placeholder; otherwise an emptied box could look full.
        if (child->name() == engine::ReorderableListElement::kPlaceholderName || child->isPendingDestroy())
            continue;
        if (auto* item = child->GetComponent<RankingItem>())
            return item;
    }
    return nullptr;
}

std::vector<engine::Ref<engine::ReorderableList>> ListsOf(engine::RectTransform* container)
{
    std::vector<engine::Ref<engine::ReorderableList>> lists;
    if (container)
        for (int i = 0; i < container->childCount(); ++i)
            if (auto* list = container->GetChild(i)->gameObject()->GetComponent<engine::ReorderableList>())
                lists.emplace_back(list);
    return lists;
}

} // namespace

void RankingBPresenter::CollectItems()
{
    // The lists are gathered first because the items are read out of them. ResetRankingItem later
    // sends item i to slot i, so each slot should hold an item at this point: an empty one would
    // shift the pairs after it.
    _rankingItemUnsortedKeepers = ListsOf(_rankingItemUnsortedContent.Get());
    _rankingItemSortedKeepers = ListsOf(_rankingItemSortedContent.Get());
    _rankingItems.clear();
    for (auto& slot : _rankingItemUnsortedKeepers)
        if (auto* item = HeldItem(slot.Get()))
            _rankingItems.emplace_back(item);
}

void RankingBPresenter::SetupView()
{
    BindCommonTexts(std::make_shared<engine::rx::ReactiveProperty<std::string>>(_gameData ? _gameData->Name
                                                                                          : std::string()));
    if (auto* bar = _timeProgress.Get())
        bar->Init(_duration);
    // Old connections are dropped before new ones are made, so a repeated setup does not handle
    // one drop twice. The boxes come from CollectItems, which must have run before.
    _dropBindings.clear();
    for (auto& box : _rankingItemSortedKeepers)
        if (auto* list = box.Get())
            _dropBindings.push_back(
                list->OnElementDropped().Connect([this](const engine::ReorderableListEventStruct& event) {
                    OnDropRankingItemToSortedList(event);
                }));
}

std::vector<RankingItem*> RankingBPresenter::ItemsInBoxes() const
{
    std::vector<RankingItem*> items;
    // An empty box adds a null rather than being skipped, so position i in the result stays box i.
    for (auto& box : _rankingItemSortedKeepers)
        items.push_back(HeldItem(box.Get()));
    return items;
}

void RankingBPresenter::OnDropRankingItemToSortedList(const engine::ReorderableListEventStruct&)
{
    // While a check is waiting, further drops need none of their own, since it reads the boxes as
    // they are when it runs.
    if (_judged || _ended || _checkPending)
        return;
    // Looked at once the drop (and a swap it makes) has settled: every box then holds an item or not.
    _checkPending = true;
    engine::Ref<RankingBPresenter> self{this};
    _pendingSteps.push_back(
        engine::rx::TimerFrame(kJudgeAfterFrames).TakeUntilDestroy(this).Subscribe([self](int64_t) {
            auto* me = self.Get();
            if (!me)
                return;
            // Cleared before the boxes are read, so if one is still empty the next drop can
            // schedule a new check.
            me->_checkPending = false;
            auto items = me->ItemsInBoxes();
            // Without the test for an empty list, a game with no boxes would count as completely
            // filled.
            if (!items.empty() && std::find(items.begin(), items.end(), nullptr) == items.end())
                me->DoSubmit();
        }));
}

void RankingBPresenter::DoSubmit()
{
    if (_judged || _ended || !CurrentQuestion())
        return;
    const int inPlace = Judge(ItemsInBoxes());
    if (inPlace < 0)
        return;
    _judged = true;
    // Closed for the delay, so the judged order stays put until the items are returned.
    SetListsOpen(false);
    const int responses = static_cast<int>(CurrentQuestion()->Responses.size());
    if (inPlace > 0)
        ScoreUp(inPlace);
    // The score counts each item in place, but the record is all or nothing: three of four add 3
    // points and record 0, four of four add 4 and record 4.
    const int recorded = inPlace == responses ? inPlace : 0;
    _recordedScore += recorded;
    RecordGameScore(recorded, responses);
    engine::Ref<RankingBPresenter> self{this};
    After(_delayForNextRound, [self] {
        if (!self)
            return;
        // Items go back to their slots before the next question is dealt, so it starts with empty
        // boxes.
        self->ResetRankingItem();
        self->StepNextQuestion();
    });
}

void RankingBPresenter::ResetRankingItem()
{
    // Bounded by the shorter of the two lists; an item or slot that no longer exists is skipped.
    for (size_t i = 0; i < _rankingItems.size() && i < _rankingItemUnsortedKeepers.size(); ++i) {
        auto* item = _rankingItems[i].Get();
        auto* slot = _rankingItemUnsortedKeepers[i].Get();
        if (item && slot && slot->content())
            item->transform()->SetParent(slot->content(), false);
    }
    ShowRankingItem(false);
}

void RankingBPresenter::BeforeDeal()
{
    _judged = false;
    // Undoes the closing done in DoSubmit, so the new question can be played.
    SetListsOpen(true);
}

void RankingBPresenter::SetListsOpen(bool open)
{
    for (auto* lists : {&_rankingItemUnsortedKeepers, &_rankingItemSortedKeepers})
        for (auto& ref : *lists)
            if (auto* list = ref.Get()) {
                // Dropping and dragging change together on both groups; leaving either on would
                // let items move after judging.
                list->SetIsDropable(open);
                list->SetIsDraggable(open);
            }
}
