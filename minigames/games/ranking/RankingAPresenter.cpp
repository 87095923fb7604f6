/*
 * Plays the ranking game in which one list is both the start and the answer. The child order under
 * _rankingContent is the trainee's answer; DoSubmit reads it through ItemsInOrder, has it judged,
 * scores it and schedules the next question. The _submitted flag allows one judged submission
 * until BeforeDeal clears it.
 */
#include "minigames/games/ranking/RankingAPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/ReorderableListElement.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "model/records/GameData.h"
#include "model/records/QnARanking.h"

void RankingAPresenter::CollectItems()
{
    // Cleared first, so collecting again does not list an item twice; children without a
    // RankingItem are skipped.
    _rankingItems.clear();
    if (auto* content = _rankingContent.Get())
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* item = content->GetChild(i)->gameObject()->GetComponent<RankingItem>())
                _rankingItems.emplace_back(item);
}

void RankingAPresenter::SetupView()
{
    BindCommonTexts(std::make_shared<engine::rx::ReactiveProperty<std::string>>(_gameData ? _gameData->Name
                                                                                          : std::string()));
    // The connection is kept in a member so that it lasts beyond this method.
    if (auto* button = _submitButton.Get())
        _submitBinding = button->clicked().Connect([this] { DoSubmit(); });
    if (auto* bar = _timeProgress.Get())
        bar->Init(_duration);
}

std::vector<RankingItem*> RankingAPresenter::ItemsInOrder() const
{
    std::vector<RankingItem*> items;
    if (auto* content = _rankingContent.Get())
        for (int i = 0; i < content->childCount(); ++i) {
            auto* child = content->GetChild(i)->gameObject();
            // During a drag the placeholder stands in the list as a child, and counting it would
            // shift the items after it.
            if (child->name() == engine::ReorderableListElement::kPlaceholderName)
                continue;
            if (auto* item = child->GetComponent<RankingItem>())
                items.push_back(item);
        }
    return items;
}

void RankingAPresenter::BeforeDeal()
{
    _submitted = false;
    if (auto* button = _submitButton.Get())
        button->SetInteractable(true);
}

void RankingAPresenter::DoSubmit()
{
    if (_submitted || _ended || !CurrentQuestion())
        return;
    const int inPlace = Judge(ItemsInOrder());
    if (inPlace < 0) {
        // An item is still held by a finger: nothing is judged until it is back in the list.
        engine::Debug::LogWarning(std::string(kLogTag) + ": Submit while an item is dragged", this);
        return;
    }
    // Set after the check above, so a submission refused during a drag can be repeated.
    _submitted = true;
    if (inPlace > 0)
        ScoreUp(inPlace);
    // Points and record use the same number: two of four items in place add 2 points and record 2
    // out of 4.
    RecordGameScore(inPlace, static_cast<int>(CurrentQuestion()->Responses.size()));
    if (auto* button = _submitButton.Get())
        button->SetInteractable(false);
    engine::Ref<RankingAPresenter> self{this};
    After(_delayForNextRound, [self] {
        if (!self)
            return;
        // The old items are hidden before the next question is dealt onto them.
        self->ShowRankingItem(false);
        self->StepNextQuestion();
    });
}
