#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReorderableList.h"
#include "minigames/games/ranking/RankingGamePresenter.h"

#include <vector>

// Ranking game B: the items start in holding slots and are dragged into numbered boxes (a drop on
// a filled box swaps); two frames after every box holds an item the question is judged. Each item
// in place adds a point on screen, but the question's record counts only when all are in place,
// and the result screen and the percentage count what the records hold: at the end the score on
// screen and the result's totals take the records' units too. After judging the slots
// and boxes take no drops until the next question is dealt, so a question is judged once.
class RankingBPresenter : public RankingGamePresenter {
public:
    static constexpr const char* kLogTag = "RankingBPresenter";
    static constexpr int kJudgeAfterFrames = 2;

    engine::Ref<engine::RectTransform> _rankingItemUnsortedContent;
    engine::Ref<engine::RectTransform> _rankingItemSortedContent;

    void SetupView() override;
    void OnDropRankingItemToSortedList(const engine::ReorderableListEventStruct& event);
    void DoSubmit();
    void ResetRankingItem();

    // The item each numbered box holds, first box first; none for an empty box.
    std::vector<RankingItem*> ItemsInBoxes() const;
    const std::vector<engine::Ref<engine::ReorderableList>>& Slots() const
    {
        return _rankingItemUnsortedKeepers;
    }
    const std::vector<engine::Ref<engine::ReorderableList>>& Boxes() const
    {
        return _rankingItemSortedKeepers;
    }

protected:
    const char* LogTag() const override { return kLogTag; }
    void CollectItems() override;
    void BeforeDeal() override;
    int ResultScore() const override { return _recordedScore; }
    bool PlayScoresOtherUnits() const override { return true; }

private:
    void SetListsOpen(bool open);

    std::vector<engine::Ref<engine::ReorderableList>> _rankingItemUnsortedKeepers;
    std::vector<engine::Ref<engine::ReorderableList>> _rankingItemSortedKeepers;
    std::vector<engine::Connection> _dropBindings;
    bool _judged{false};
    bool _checkPending{false};
    int _recordedScore{0};
};
